/*
 * Plays one announcement at a time as a state machine driven by the lent clock. The event and
 * tutorial starts look an entry up in the level's tables and hand it to the common start, which
 * plays the sound, has PlanEntry fix times and path, and sets kWaiting. Update then walks through
 * slide-in, hold and slide-out back to kIdle, leaving position, fade and alphas in the shared
 * BillboardPlay fields, which the two draw methods only read. Initialize has to succeed before an
 * entry can start.
 */
#include "Billboard.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "DisplayControl.h"
#include "Logger.h"
#include "SingletonLookup.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "TextRenderer.h"
#include "VideoTimer.h"

// Entering side, slide-in, slide-out and the sound cue, from the start of the slide-in.
const Billboard::Move Billboard::kMoves[kBillboardMoveTypeCount] = {
    {true, 0.6, 1.0, 0.3},  {true, 0.8, 0.8, 0.4},  {true, 1.0, 0.6, 0.5},
    {false, 1.0, 0.6, 0.5}, {false, 0.8, 0.8, 0.4}, {false, 0.6, 1.0, 0.3},
};

namespace {

constexpr double kTwoPi = 2.0 * M_PI;

} // namespace

Billboard::Billboard()
{
}

Billboard::~Billboard()
{
}

// Clears initialized first and sets it last, so a failure on the way leaves the common start,
// Update and drawing switched off. videoTimer and soundsFor have to be set beforehand, since this
// method only reads them.
bool Billboard::Initialize(const ControlledAircraftOperations* aircraftOperations, CurrentBillboardTables tables,
                           const void* owner)
{
    TRACE_FUNCTION();
    initialized = 0;
    if (!ObtainSingleton(spriteManager, SpriteManager::spriteManager,
                         "The SpriteManager singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    if (videoTimer == nullptr)
    {
        LOG_MESSAGE("No clock was lent to the billboard.");
        TRACE_FAILURE();
        return false;
    }
    currentTables = tables;
    tablesOwner = owner;
    if (currentTables == nullptr)
    {
        LOG_MESSAGE("The GameControl singleton pointer could not be obtained.");
        TRACE_FAILURE();
        return false;
    }
    if (!ObtainSingletons(NamedSingleton{displayControl, DisplayControl::displayControl, "DisplayControl"},
                          NamedSingleton{soundEffects, SoundEffects::For(soundsFor), "SoundEffects"},
                          NamedSingleton{textRenderer, TextRenderer::textRenderer, "TextRenderer"}))
    {
        TRACE_FAILURE();
        return false;
    }
    aircraft = aircraftOperations;
    if (aircraft == nullptr)
    {
        LOG_MESSAGE("The PlayerAircraftList singleton pointer could not be obtained.");
        TRACE_FAILURE();
        return false;
    }
    // The screen size is taken once here; PlanEntry and Draw use this copy, so a later change of
    // the game size needs another Initialize.
    screenLeft = 0.0;
    screenBottom = 0.0;
    screenWidth = static_cast<double>(displayControl->chosenGameWidth);
    screenHeight = static_cast<double>(displayControl->chosenGameHeight);
    // This also sets highlightImage to null, so the image has to be given after Initialize, or
    // tutorial entries run without a highlight.
    ResetPlay();
    initialized = 1;
    return true;
}

void Billboard::AircraftPosition(double* atX, double* atY) const
{
    *atX = 0.0;
    *atY = 0.0;
    if (aircraft != nullptr && aircraft->getPosition != nullptr)
        aircraft->getPosition(aircraft->owner, atX, atY);
}

// endTime is written only when an entry really starts; a refusal leaves the caller's value alone.
// With the result fixed at false, state and endTime are what show a start.
bool Billboard::StartBillboardEntry(BillboardEventType type, double delay, double* endTime)
{
    TRACE_FUNCTION();
    const BillboardTables* tables = currentTables != nullptr ? currentTables(tablesOwner) : nullptr;
    if (tables == nullptr || tables->anyEvent == 0 || state != kIdle)
        return false;
    highlightOn = 0;
    tutorial = 0;
    eventType = type;
    if (type >= 0 && type < BillboardTables::kEventCount && tables->events[type].present != 0)
    {
        const BillboardTableEntry& entry = tables->events[type];
        StartBillboardEntry(entry.image, static_cast<BillboardMoveType>(entry.moveType), entry.soundID,
                            entry.minimumTime, entry.scale, delay, endTime);
    }
    return false;
}

bool Billboard::StartBillboardTutorialEntry(BillboardTutorialEventType type, double delay, double* endTime,
                                            bool highlight, double targetX, double targetY)
{
    TRACE_FUNCTION();
    const BillboardTables* tables = currentTables != nullptr ? currentTables(tablesOwner) : nullptr;
    if (tables == nullptr || tables->anyTutorial == 0 || state != kIdle)
        return false;
    tutorialType = type;
    tutorial = 1;
    // The highlight begins at the aircraft and travels to the target during the slide-in; types 0
    // and 1 lose this target again when the wait ends.
    if (highlight && highlightImage != nullptr)
    {
        highlightOn = 1;
        AircraftPosition(&highlightStartX, &highlightStartY);
        highlightX = highlightStartX;
        highlightY = highlightStartY;
        highlightTargetX = targetX;
        highlightTargetY = targetY;
    }
    if (type >= 0 && type < BillboardTables::kTutorialCount && tables->tutorials[type].present != 0)
    {
        const BillboardTableEntry& entry = tables->tutorials[type];
        return StartBillboardEntry(entry.image, static_cast<BillboardMoveType>(entry.moveType), entry.soundID,
                                   entry.minimumTime, entry.scale, delay, endTime);
    }
    return false;
}

// A sound of 3.5 s with a minimum of 5 s gives 5; no sound and a minimum of 0 give 2.
double Billboard::ShownTime(bool haveSound, double soundLength, double minimumTime)
{
    const double shown = haveSound ? soundLength : kDefaultShownTime;
    return shown < minimumTime ? minimumTime : shown;
}

// Works out the whole run in advance, so Update only compares the clock with fixed times. Example:
// type 0, shown 3, now 10, delay 0 gives a slide-in from 10 to 10.6, a sound span from 10.3 to
// 13.3, a slide-out from 13.3 to 14.3 and a drift of 2.0 * 2.7 = 5.4. An unknown type changes
// nothing.
bool Billboard::PlanEntry(BillboardMoveType type, double pictureHalfWidth, double shown, double now, double delay)
{
    if (type < 0 || type >= kBillboardMoveTypeCount)
        return false;
    const Move& move = kMoves[type];
    moveType = type;
    halfWidth = pictureHalfWidth;
    inset = 0.1 * halfWidth;
    shownTime = shown;
    slideInStartTime = now + delay;
    slideInDuration = move.slideIn;
    slideOutDuration = move.slideOut;
    holdStartTime = slideInStartTime + slideInDuration;
    soundCueTime = slideInStartTime + move.soundOffset;
    soundEndTime = soundCueTime + shownTime;
    // The later of two limits wins: with shown 0.5 in the example above the sound span ends at
    // 10.8, but the hold lasts until 12.6.
    slideOutStartTime = std::max(soundEndTime, holdStartTime + kShortestHold);
    slideOutEndTime = slideOutStartTime + slideOutDuration;
    driftDistance = kDriftSpeed * (slideOutStartTime - holdStartTime);

    // With a screen 1000 wide and a half width of 100, the picture is just out of sight at 1100 or
    // -100, and the aligned places are 890 and 110.
    const double beyondRight = screenLeft + screenWidth + halfWidth;
    const double beyondLeft = screenLeft - halfWidth;
    const double alignedRight = screenLeft + screenWidth - halfWidth - inset;
    const double alignedLeft = screenLeft + halfWidth + inset;
    const double centre = screenLeft + 0.5 * screenWidth;
    const double d = driftDistance;
    double arrivalX = 0.0;
    // The arrival allows for the drift still to come: the centre types start half of d to one side
    // and end half of d to the other, while types 2 and 3 start d away from the margin and end on
    // it. Types 0 and 5 start on the margin and drift inwards.
    switch (type)
    {
    case kBillboardRightHoldRight:
        arrivalX = alignedRight;
        break;
    case kBillboardRightHoldCentre:
        arrivalX = centre + 0.5 * d;
        break;
    case kBillboardRightHoldLeft:
        arrivalX = alignedLeft + d;
        break;
    case kBillboardLeftHoldRight:
        arrivalX = alignedRight - d;
        break;
    case kBillboardLeftHoldCentre:
        arrivalX = centre - 0.5 * d;
        break;
    case kBillboardLeftHoldLeft:
        arrivalX = alignedLeft;
        break;
    }
    const double middle = (screenBottom + screenHeight) * 0.5;
    slideInStartX = move.fromRight ? beyondRight : beyondLeft;
    slideInStartY = middle;
    holdStartX = arrivalX;
    holdStartY = middle;
    holdEndX = type <= kBillboardRightHoldLeft ? arrivalX - d : arrivalX + d;
    holdEndY = middle;
    slideOutEndX = move.fromRight ? beyondLeft : beyondRight;
    slideOutEndY = middle;

    // A + B equals holdStartX - slideInStartX, so SlideInX(1) is exactly holdStartX. With a start
    // of 1100 and a hold of 890, A is 212, B is -422 and 1100 + 212 - 422 = 890.
    slideInA = slideInStartX + 2.0 - holdStartX;
    slideInB = -2.0 * (slideInStartX - holdStartX) - 2.0;
    slideOutA = slideOutEndX - holdEndX - 2.0;
    slideOutB = -2.0;
    slideOutC = holdEndX;

    x = slideInStartX;
    y = slideInStartY;
    return true;
}

bool Billboard::StartBillboardEntry(SpriteImage* picture, BillboardMoveType type, uint32_t sound,
                                    double minimumTime, double scalePercent, double delay, double* endTime)
{
    TRACE_FUNCTION();
    if (initialized == 0 || picture == nullptr || state != kIdle)
        return false;
    // A move type without a path would leave the last entry's times in place.
    if (type < 0 || type >= kBillboardMoveTypeCount)
    {
        LOG_FORMAT("The billboard move type %d is unknown.", static_cast<int>(type));
        TRACE_FAILURE();
        return false;
    }
    image = picture;
    soundID = sound;
    scale = scalePercent / 100.0;
    scaledWidth = scale * picture->scaledFrameWidth;
    backdropAlpha = 0.0;

    double length = 0.0;
    const bool haveSound = soundEffects->GetSoundEffectDuration(sound, &length);
    if (haveSound)
        soundEffects->PlaySoundEffectResource(sound, soundEffectsPriorityHigh, &length, 0.0, true, nullptr);
    PlanEntry(type, 0.5 * scaledWidth, ShownTime(haveSound, length, minimumTime), videoTimer->clock, delay);
    state = kWaiting;
    if (endTime != nullptr)
        *endTime = slideOutEndTime;
    return true;
}

// Acts only on a tutorial entry that has held for at least kShortestHold; an earlier call is
// dropped, not remembered.
void Billboard::AbortTutorialMode()
{
    if (initialized == 0 || tutorial == 0 || state != kHolding)
        return;
    const double now = videoTimer->clock;
    if (now - holdStartTime < kShortestHold)
        return;
    // The slide-out curve is rebuilt from the present x, since the planned one starts at the
    // planned hold end and the picture would jump.
    holdEndX = x;
    holdEndY = y;
    slideOutA = slideOutEndX - x - 2.0;
    slideOutB = -2.0;
    slideOutC = x;
    slideOutStartTime = now;
    state = kSlidingOut;
    if (aircraft != nullptr && aircraft->startInvincibility != nullptr)
        aircraft->startInvincibility(aircraft->owner, kAbortInvincibility, true);
}

// Moves on by at most one state per call and works positions out from the clock rather than adding
// steps, so the path does not depend on the frame rate; only highlightPhase is added up.
void Billboard::Update()
{
    if (initialized == 0 || state == kIdle)
        return;
    const double now = videoTimer->clock;
    switch (state)
    {
    case kWaiting:
        if (now >= slideInStartTime)
        {
            state = kSlidingIn;
            x = slideInStartX;
            y = slideInStartY;
            fade = 1.0;
            // Covers the entry from now to the planned end of its slide-out, 4.3 s in PlanEntry's
            // example.
            if (aircraft != nullptr && aircraft->startInvincibility != nullptr)
                aircraft->startInvincibility(aircraft->owner, slideOutEndTime - now, false);
            backdropAlpha = 0.0;
            highlightAlpha = 0.0;
            // For types 0 and 1 start and target become the same point, the aircraft's position
            // now, so the highlight stays where it is.
            if (highlightOn != 0 && tutorial != 0 && (tutorialType == 0 || tutorialType == 1))
            {
                AircraftPosition(&highlightStartX, &highlightStartY);
                highlightTargetX = highlightStartX;
                highlightTargetY = highlightStartY;
            }
        }
        break;
    case kSlidingIn:
    {
        double s = (now - slideInStartTime) / slideInDuration;
        if (s < 1.0)
        {
            x = SlideInX(s);
            y = slideInStartY;
            fade = (1.0 - s) * (1.0 - s);
            backdropAlpha = kBackdropAlpha * s;
        }
        else
        {
            // A late frame is past s = 1: x is set to the exact hold start and s is held at 1, so
            // the highlight does not overshoot its target.
            state = kHolding;
            x = holdStartX;
            y = holdStartY;
            fade = 0.0;
            backdropAlpha = kBackdropAlpha;
            s = 1.0;
        }
        if (highlightOn != 0)
        {
            highlightAlpha = s;
            highlightX = highlightStartX + s * (highlightTargetX - highlightStartX);
            highlightY = highlightStartY + s * (highlightTargetY - highlightStartY);
        }
        break;
    }
    case kHolding:
        if (now < slideOutStartTime)
        {
            const double drift = kDriftSpeed * (now - holdStartTime);
            x = moveType <= kBillboardRightHoldLeft ? holdStartX - drift : holdStartX + drift;
            fade = 0.0;
        }
        else
        {
            state = kSlidingOut;
            x = holdEndX;
            y = holdEndY;
            fade = 0.0;
        }
        break;
    case kSlidingOut:
    {
        const double s = (now - slideOutStartTime) / slideOutDuration;
        if (s < 1.0)
        {
            x = SlideOutX(s);
            y = slideOutEndY;
            fade = s * s;
            backdropAlpha = kBackdropAlpha * (1.0 - s);
            if (highlightOn != 0)
                highlightAlpha = 1.0 - s;
        }
        else
        {
            x = slideOutEndX;
            y = slideOutEndY;
            fade = 1.0;
            backdropAlpha = 0.0;
            highlightAlpha = 0.0;
            tutorial = 0;
            state = kIdle;
        }
        break;
    }
    default:
        break;
    }
    if (highlightOn != 0 && state != kIdle)
    {
        // Two turns a second: at 60 frames a second each frame adds about 0.21, and a pulse takes
        // 30 frames. One subtraction is enough for frames shorter than half a second.
        highlightPhase += videoTimer->FrameDuration() * 2.0 * kTwoPi;
        if (highlightPhase >= kTwoPi)
            highlightPhase -= kTwoPi;
    }
}

void Billboard::Draw()
{
    if (initialized == 0 || state < kSlidingIn || state > kSlidingOut)
        return;
    if (tutorial != 0)
    {
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4d(0.0, 0.0, 0.0, backdropAlpha);
        glBegin(GL_QUADS);
        glVertex2d(screenLeft, screenBottom);
        glVertex2d(screenLeft + screenWidth, screenBottom);
        glVertex2d(screenLeft + screenWidth, screenBottom + screenHeight);
        glVertex2d(screenLeft, screenBottom + screenHeight);
        glEnd();
        glEnable(GL_TEXTURE_2D);
    }
    if (image != nullptr)
        image->Draw(x, y, 0.0, scale, PlayFieldFade, 0.25 + 0.75 * fade);
}

void Billboard::DrawHighlight(const ViewTransform& view)
{
    if (initialized == 0 || state < kSlidingIn || state > kSlidingOut || highlightOn == 0 ||
        highlightImage == nullptr)
        return;
    const double atX = view.ScreenX(highlightX);
    const double atY = view.ScreenY(highlightY);
    const double highlightScale = tutorialType >= 3 && tutorialType <= 5 ? 2.0 : 1.0;
    // With highlightAlpha at 1 the last argument swings between 0.25 and 0.75 once per turn of the
    // phase; at 0 it rests at 0.25.
    highlightImage->Draw(atX, atY, highlightPhase / 8.0, highlightScale, PlayFieldGlow,
                         0.25 + 0.5 * highlightAlpha * (0.5 + 0.5 * std::cos(highlightPhase)));
}
