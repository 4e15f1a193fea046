/*
 * Runs two independent timed state machines on one lent clock: a slot that admits one speech at a
 * time, and a warning placard that slides in and out. The Start methods set states and time
 * stamps, Update compares those stamps with the clock and moves the states on, and Draw reads the
 * result. Initialize must succeed first, since it computes the placard's end points and sets the
 * flag the other operations test.
 */
#include "HudItems.h"

#include <GL/gl.h>

#include "DisplayControl.h"
#include "Logger.h"
#include "SingletonLookup.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "TextRenderer.h"
#include "Trigonometry.h"
#include "VideoTimer.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// 1.25 pi per second: a slide of 0.8 s runs the cosine over half a turn.
constexpr double kSlideRate = 1.25 * kPi;
// The speech phases' lengths after the start: two lead-ins, the sound plus a
// little, two lead-outs, then the settling phase.
constexpr double kLeadTime = 0.5;
constexpr double kSoundTail = 0.05;
constexpr double kSettlingTime = 2.5;

} // namespace

HudItems::HudItems() = default;

// Relies on hiddenX and hiddenY from Initialize, which a reset keeps. The speech counter and the
// last-speech fields are kept too.
void HudItems::ResetPlay()
{
    kessaType = kHudKessaGoodNews;
    enemyType = 0;
    speakerKind = 0;
    speechDuration = 0.0;
    speechPhase = kPhaseFree;
    for (double& time : phaseTime)
        time = 0.0;
    placardState = kPlacardHidden;
    placardX = hiddenX;
    placardY = hiddenY;
    slideInStart = slideInEnd = slideOutStart = slideOutEnd = brightEnd = 0.0;
    missilePlacardRequested = 0;
}

HudItems::~HudItems() = default;

double HudItems::Now() const
{
    return videoTimer != nullptr ? videoTimer->clock : 0.0;
}

bool HudItems::Initialize(uint32_t placardSpriteID)
{
    TRACE_FUNCTION();
    initialized = 0;
    if (videoTimer == nullptr)
    {
        LOG_MESSAGE("No clock was lent to the HUD.");
        TRACE_FAILURE();
        return false;
    }
    if (!ObtainSingletons(NamedSingleton{spriteManager, SpriteManager::spriteManager, "SpriteManager"},
                          NamedSingleton{displayControl, DisplayControl::displayControl, "DisplayControl"},
                          NamedSingleton{soundEffects, SoundEffects::For(soundsFor), "SoundEffects"},
                          NamedSingleton{textRenderer, TextRenderer::textRenderer, "TextRenderer"}))
    {
        TRACE_FAILURE();
        return false;
    }
    placardID = placardSpriteID;
    placard = spriteManager->GetSpriteFromResourceID(placardSpriteID);
    if (placard == nullptr)
    {
        LOG_MESSAGE("Could not get the missile placard image.");
        TRACE_FAILURE();
        return false;
    }
    const double width = static_cast<double>(displayControl->chosenGameWidth);
    const double height = static_cast<double>(displayControl->chosenGameHeight);
    // Half the scaled sprite height puts the placard just outside or just inside the upper edge.
    // With a height of 600 and a 100 pixel sprite, hiddenY is 650, shownY is 550 and travelY is
    // -100, so hidden plus travel must equal shown.
    const double halfHeight = placard->frameHeight * placard->yScale / 2.0;
    hiddenX = width / 2.0;
    hiddenY = height + halfHeight;
    shownX = width / 2.0;
    shownY = height - halfHeight;
    travelX = 0.0;
    travelY = -2.0 * halfHeight;
    placardX = hiddenX;
    placardY = hiddenY;
    placardState = kPlacardHidden;
    speechPhase = kPhaseFree;
    speakerKind = 0;
    initialized = 1;
    return true;
}

bool HudItems::StartSpeech(uint32_t kind, uint32_t soundIndex, double* length, double delay)
{
    if (initialized == 0 || !SpeechSlotFree())
        return false;
    // Counted before the sound is tried, so a speech whose sound fails to play still raises the
    // count but leaves the slot free.
    speechRequests++;
    lastSpeechSound = soundIndex;
    const SoundEffectsFor* sounds = soundEffects != nullptr ? soundEffects : SoundEffects::For(soundsFor);
    double played = 0.0;
    if (sounds == nullptr || !sounds->PlaySound(soundIndex, soundEffectsPriorityHigh, &played, delay, nullptr, false))
        return false;
    if (length != nullptr)
        *length = played;
    speakerKind = kind;
    speechDuration = played;
    // The delay only holds the sound back; the phases start now.
    double* t = phaseTime;
    // Phase n ends at t[n - 1]. A 2 s sound started at 10.0 gives 10.0, 10.5, 11.0, 13.05, 13.55,
    // 14.05 and 16.55: the slot is busy until 14.05, then settles until 16.55 but already takes a
    // new speech.
    t[0] = Now();
    t[1] = t[0] + kLeadTime;
    t[2] = t[1] + kLeadTime;
    t[3] = t[2] + played + kSoundTail;
    t[4] = t[3] + kLeadTime;
    t[5] = t[4] + kLeadTime;
    t[6] = t[5] + kSettlingTime;
    speechPhase = 2;
    return true;
}

bool HudItems::StartKessaEntry(HudKessaType type, uint32_t soundIndex, double* length, double delay)
{
    // StartSpeech tests the same gate again; testing it here keeps a dropped request from
    // overwriting lastSpeechType. A sound that then fails changes lastSpeechType but not
    // kessaType.
    if (initialized == 0 || !SpeechSlotFree())
        return false;
    lastSpeechType = type;
    if (!StartSpeech(0, soundIndex, length, delay))
        return false;
    kessaType = type;
    return true;
}

bool HudItems::StartEnemyEntry(HudEnemyType type, uint32_t soundIndex, double* length, double delay, bool*, bool)
{
    if (!StartSpeech(1, soundIndex, length, delay))
        return false;
    enemyType = type;
    return true;
}

void HudItems::StartMissileEntry()
{
    // The request is noted even when the HUD is not ready; only the slide needs the computed
    // positions.
    missilePlacardRequested = 1;
    if (initialized == 0)
        return;
    const double now = Now();
    if (placardState == kPlacardHidden)
    {
        placardX = hiddenX;
        placardY = hiddenY;
        brightEnd = now + kBrightTime;
        slideInStart = now;
        slideInEnd = now + kSlideTime;
        placardState = kPlacardSlidingIn;
    }
    else if (placardState == kPlacardSlidingOut)
    {
        // Run the slide in back from the point the slide out had reached.
        placardState = kPlacardSlidingIn;
        // The time left of the slide out becomes the time already spent sliding in. With a slide
        // out from 10.0 to 10.8 reversed at 10.2, the start is 9.6 and the end 10.4; the easing
        // curve is symmetric, so 0.6 s inward is the same spot as 0.2 s outward.
        slideInStart = now - (slideOutEnd - now);
        slideInEnd = slideInStart + kSlideTime;
    }
}

void HudItems::StartMissileExit()
{
    missilePlacardRequested = 0;
    if (initialized == 0)
        return;
    const double now = Now();
    if (placardState == kPlacardShown)
    {
        placardX = shownX;
        placardY = shownY;
        placardState = kPlacardSlidingOut;
        slideOutStart = now;
        slideOutEnd = now + kSlideTime;
    }
    else if (placardState == kPlacardSlidingIn)
    {
        placardState = kPlacardSlidingOut;
        // Mirror of the reversal in StartMissileEntry: a slide in from 10.0 to 10.8 turned at 10.6
        // gets a slide out from 10.4 to 11.2.
        slideOutStart = now - (slideInEnd - now);
        slideOutEnd = slideOutStart + kSlideTime;
    }
}

void HudItems::PlacardAt(double fromX, double fromY, double sign, double elapsed)
{
    // Eases from 0 at the start through 0.5 at 0.4 s to 1 at 0.8 s, slow at both ends. The sign is
    // 1 going in and -1 going out, since travel points from hidden to shown.
    const double eased = 0.5 * (1.0 - Trigonometry::Cos(kSlideRate * elapsed));
    placardX = fromX + sign * travelX * eased;
    placardY = fromY + sign * travelY * eased;
}

void HudItems::Update()
{
    if (initialized == 0)
        return;
    const double now = Now();
    if (placardState == kPlacardSlidingIn)
    {
        // Past the end the cosine would turn back, so the placard is set to its exact resting
        // point instead.
        if (now >= slideInEnd)
        {
            placardState = kPlacardShown;
            placardX = shownX;
            placardY = shownY;
        }
        else
            PlacardAt(hiddenX, hiddenY, 1.0, now - slideInStart);
    }
    else if (placardState == kPlacardSlidingOut)
    {
        if (now >= slideOutEnd)
        {
            placardState = kPlacardHidden;
            placardX = hiddenX;
            placardY = hiddenY;
        }
        else
            PlacardAt(shownX, shownY, -1.0, now - slideOutStart);
    }
    // The flash is bright up to brightEnd and dim for 0.2 s after it. An entry at 10.0 is bright
    // to 10.15 and dim until 10.35, when the next bright spell begins.
    if (now >= brightEnd + kDimTime)
        brightEnd = now + kBrightTime;

    // One phase per step at most; phase 7 settles back to free.
    if (speechPhase >= 2 && speechPhase <= kPhaseSettling && now >= phaseTime[speechPhase - 1])
        speechPhase = speechPhase == kPhaseSettling ? kPhaseFree : speechPhase + 1;
}

void HudItems::Draw() const
{
    if (initialized == 0 || placard == nullptr)
        return;
    if (placardState == kPlacardSlidingIn || placardState == kPlacardShown || placardState == kPlacardSlidingOut)
    {
        if (Now() <= brightEnd)
            placard->Draw(placardX, placardY, 0.0);
        else
            placard->Draw(placardX, placardY, 0.0, 1.0, PlayFieldFade, kDimIntensity);
    }
    glEnable(GL_TEXTURE_2D);
}
