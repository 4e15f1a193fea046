// What sets a rogue apart from an enemy aircraft: its pilot's messages over
// the HUD portrait, the parachute the pilot bails out under (and the effects
// of shots that hit it), and the escape of the levels whose rogues come back.
#include <algorithm>
#include <cmath>

#include "DistortionList.h"
#include "EnemyRogue.h"
#include "ExplosionManager.h"
#include "HudItems.h"
#include "ParticleList.h"
#include "RandomNumber.h"
#include "SoundEffects.h"
#include "ViewTransform.h"
#include "Trigonometry.h"
#include "VideoTimer.h"

namespace {

// The message indexes are compared with this value in InitializePilotInteraction; the later steps
// go by the enabled flags instead.
constexpr uint32_t kNone = EnemyRogueLayout::kNone;

} // namespace

// Turns the record's flags and resolved indexes into the state that UpdatePilotInteraction works
// on. The properties must be in place with their indexes resolved before this runs, and the
// counters are reset here so that nothing is carried over from an earlier use of the object.
void EnemyRogue::InitializePilotInteraction()
{
    const EnemyRoguePropertiesResource& p = properties;
    sightingEnabled = p.hasSightingMessage == 1 && p.sightingMessageIndex != kNone;
    outOfViewEnabled = p.hasOutOfViewMessage == 1 && p.outOfViewMessageIndex != kNone;
    tauntEnabled = p.hasTauntMessage == 1 && p.tauntMessageIndex != kNone;
    defeatEnabled = p.hasDefeatMessage == 1 && p.defeatMessageIndex != kNone;
    messagesEnabled = sightingEnabled | outOfViewEnabled | tauntEnabled | defeatEnabled;
    // Armed and pending start alike but differ later: rearming sets the armed flag again and
    // leaves pending at 0. Pending holds back the out-of-view line and the taunts until the first
    // sighting line has started. Without a sighting line it starts at 0 and holds back nothing.
    sightingArmed = sightingPending = sightingEnabled;
    outOfViewArmed = outOfViewEnabled;
    defeatArmed = defeatEnabled;
    nextMessageTime = 0;
    // Waiting for taunts makes sense just when taunts can happen. Without them this is 0 and the
    // other lines rearm directly, since a count that cannot grow would keep them silent for good.
    rearmAfterTaunts = (sightingEnabled | outOfViewEnabled) & tauntEnabled;
    tauntCount = 0;
}

// Tests a rectangle around the ship's target point, edges included: with the target at 1000 and a
// half width of 400, an x of 1400 is in view and 1401 is not. Without a view the answer is false,
// which the caller treats as out of view.
bool EnemyRogue::InView() const
{
    const ViewTransform* view = effects != nullptr ? effects->view : nullptr;
    return view != nullptr && std::fabs(x - view->shipTargetX) <= view->visibleAreaHalfWidth &&
           std::fabs(y - view->shipTargetY) <= view->visibleAreaHalfHeight;
}

// Starts one of the pilot's lines when the HUD's speech slot is free; the
// timer before the next line is set whether the sound could play or not.
bool EnemyRogue::StartPilotMessage(uint32_t index)
{
    // A refusal leaves the timer untouched, so a caller that keeps its line armed tries again at
    // its next call.
    if (hudItems == nullptr || !hudItems->SpeechSlotFree())
        return false;
    double length = 0;
    hudItems->StartEnemyEntry(properties.hudEnemyType, index, &length, 1.0, nullptr, false);
    // The interval is drawn anew for each line. With both bounds at the default 30, the next line
    // waits exactly 30.
    nextMessageTime = Now() + Uniform(*random, properties.minMessageInterval, properties.maxMessageInterval);
    return true;
}

void EnemyRogue::UpdatePilotInteraction()
{
    if (messagesEnabled == 0)
        return;
    const EnemyRoguePropertiesResource& p = properties;
    // Defeat is handled ahead of the timer, so a recent taunt cannot delay it. While the speech
    // slot is busy the line stays armed and the return keeps other lines from taking the slot
    // first.
    if (hitPoints <= 0.0 && defeatArmed == 1)
    {
        if (StartPilotMessage(p.defeatMessageIndex))
            defeatArmed = 0;
        return;
    }
    if (Now() < nextMessageTime)
        return;
    const bool inView = InView();
    // Two taunts bring a line back: a count of 0 or 1 leaves it disarmed, and 2 arms it and resets
    // the count. The sighting and out-of-view lines share that count, so the one that rearms first
    // uses it up and the other waits for two more.
    auto rearm = [this](uint32_t& armed) {
        if (rearmAfterTaunts == 0)
            armed = 1;
        else if (tauntCount > 1)
        {
            armed = 1;
            tauntCount = 0;
        }
    };
    if (sightingEnabled == 1)
    {
        // The sighting line is spoken once per appearance: it can rearm only after the rogue has
        // left the view.
        if (sightingArmed == 1 && inView && StartPilotMessage(p.sightingMessageIndex))
            sightingArmed = sightingPending = 0;
        else if (sightingArmed == 0 && !inView)
            rearm(sightingArmed);
    }
    if (outOfViewEnabled == 1 && sightingPending == 0)
    {
        // Rearming here does not ask whether the rogue came back into view, so one that stays away
        // can speak this line again later.
        if (outOfViewArmed == 1 && !inView)
        {
            StartPilotMessage(p.outOfViewMessageIndex);
            outOfViewArmed = 0;
        }
        else if (outOfViewArmed == 0)
            rearm(outOfViewArmed);
    }
    if (tauntEnabled == 1 && sightingPending == 0 && StartPilotMessage(p.tauntMessageIndex))
        tauntCount++;
}

void EnemyRogue::BailOut()
{
    const EnemyRoguePropertiesResource& p = properties;
    if (p.hasParachute != 1)
        return;
    // The parachute gets the rogue's position and altitude as they are now and moves by itself
    // from then on; UpdateParachute reads the parachute's own x and y.
    parachute.StartParachute(images.parachuteImage, p.hasBailOutParticles == 1, p.bailOutParticleIndex,
                             p.bailOutParticleCount, p.hasLandingParticles == 1, p.landingParticleIndex,
                             p.landingParticleCount, x, y, altitude, true, parachuteRadius);
}

void EnemyRogue::UpdateParachute()
{
    if (parachuteReady != 1)
        return;
    parachute.Update();
    // Registration follows the parachute's update, so the collision field receives this step's
    // position and not the previous one.
    if (parachute.active == 1 && parachute.registersCollision == 1 && field != nullptr && field->set &&
        field->addLargeUnit != nullptr)
        field->addLargeUnit(field->owner, parachute.x, parachute.y, parachute.collisionRadius,
                            static_cast<uint16_t>(parachute.collisionUnitIndex & 0xffff), kParachuteKind);
}

void EnemyRogue::DamageParachute(double hitX, double hitY)
{
    const EnemyRoguePropertiesResource& p = properties;
    if (escapeUnitExplosionEnabled == 1 && explosionManager != nullptr)
        explosionManager->StartExplosion(effects, p.escapeUnitExplosionIndex, images.parachuteImage, hitX, hitY,
                                         startAltitude, bearing, 0.0, 0.0);
    if (escapeUnitHitSoundEnabled == 1 && soundEffects != nullptr)
        soundEffects->PlayLocalizedSound(p.escapeUnitHitSoundIndex, hitX, hitY, soundEffectsPriorityHigh, nullptr,
                                         0.0, nullptr, false);
    // The cry is limited in time while the explosion and the hit sound answer each hit. A cry of
    // length 2 started at 10 blocks further cries until the time is past 12.
    const double now = Now();
    if (escapeUnitCryEnabled == 1 && now > nextCryTime && soundEffects != nullptr)
    {
        // A cry that cannot play has no length: the next hit tries again.
        double length = 0;
        if (soundEffects->PlaySound(p.escapeUnitCrySoundIndex, soundEffectsPriorityHigh, &length, 0.0, nullptr,
                                    false))
            nextCryTime = now + length;
    }
}

void EnemyRogue::StartEscape(double hitX, double hitY)
{
    // Hit points must be 0 before UpdatePilotInteraction is called below, because that is what
    // selects the defeat line.
    hitPoints = 0;
    escapeTime = Now();
    escapeFraction = 0;
    StartImpactExplosion(hitX, hitY);
    targetable = 0;
    UpdatePilotInteraction();
    mode = kRogueEscaping;
    DeactivateWeapons();
    primaryWeaponsFiring = 0;
    jitterX = jitterY = 0;
    escapeParticlesA = escapeParticlesB = 0;
    // A preset of 0 means no distortion. The list is given the addresses of this rogue's fields
    // and not their values, so the object must stay where it is for as long as the list uses them.
    if (distortionList != nullptr && properties.escapeDistortion != 0)
        distortionList->StartDistortion(static_cast<DistortionList::DistortionListType>(properties.escapeDistortion),
                                        x, y, false, &objectActive, &x, &y);
}

void EnemyRogue::EscapeStep(double dt, double now)
{
    const EnemyRoguePropertiesResource& p = properties;
    // Testing the end first keeps escapeFraction at 1 or below for the code that follows.
    if (now > escapeTime + kEscapeTime)
    {
        mode = kRogueInactive;
        return;
    }
    escapeFraction = (now - escapeTime) / kEscapeTime;
    x += dt * speed * bearingSin;
    y += dt * speed * bearingCos;
    // The shake grows with the escape, up to 8 either way at half time and 16 at the end. It is
    // kept apart from x and y, so the flight path stays straight.
    jitterX = escapeFraction * Uniform(*random, -16.0, 16.0);
    jitterY = escapeFraction * Uniform(*random, -16.0, 16.0);
    // The wings level at 180 degrees per roll half time (at once without one).
    const double level = p.rollHalfTime > 0.0f ? dt * 180.0 / p.rollHalfTime : std::fabs(roll);
    // The clamp stops the wings at level: a roll of 3 with a step of 5 ends at 0 and not at -2.
    if (roll > 0.0)
        roll = std::max(0.0, roll - level);
    else if (roll < 0.0)
        roll = std::min(0.0, roll + level);
    SetRollingImage();
    // The chance of a flicker equals the fraction, so a quarter of the way through about one step
    // in four has it.
    escapeFlicker = random->Unit() <= escapeFraction ? 1 : 0;
    // Carries the unspent part of a particle from step to step, so that low rates still emit. At
    // rate 16 without fade scaling and a step of 1/60, about 0.27 is owed per step; the fourth
    // step reaches 1.07, emits one particle and keeps 0.07.
    auto stream = [&](uint32_t has, double& owed, float rate, uint32_t fadeScaled, uint32_t index) {
        if (has != 1)
            return;
        owed += dt * rate * (fadeScaled == 1 ? escapeFraction : 1.0);
        // A rate set absurdly high starts no more than a full cluster a step.
        owed = std::min(owed, 1024.0);
        const uint32_t n = owed >= 1.0 ? static_cast<uint32_t>(owed) : 0;
        if (n > 0)
        {
            EmitAtSmokePoint(index, n, p.smokePoint1X, p.smokePoint1Y);
            owed -= n;
        }
    };
    stream(p.hasEscapeParticlesA, escapeParticlesA, p.escapeParticlesARate, p.escapeParticlesAFadeScaled,
           p.escapeParticlesAIndex);
    stream(p.hasEscapeParticlesB, escapeParticlesB, p.escapeParticlesBRate, p.escapeParticlesBFadeScaled,
           p.escapeParticlesBIndex);
}
