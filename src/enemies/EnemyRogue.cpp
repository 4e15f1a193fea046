// A rogue's start, its world step and its maneuver choices.
#include "EnemyRogue.h"

#include <algorithm>
#include <cmath>

#include "AircraftImageChoice.h"
#include "EffectPools.h"
#include "EnemyAcrobatics.h"
#include "EnemyCarrierRuns.h"
#include "EnemyCraftSteps.h"
#include "EnemyCraftWeapons.h"
#include "DistortionList.h"
#include "ExplosionManager.h"
#include "Logger.h"
#include "ParticleList.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "Trigonometry.h"
#include "VideoTimer.h"
#include "WeaponManager.h"
#include "WorldTables.h"


using enemy_craft::HalfDiagonal;
using enemy_craft::Uniform;

namespace {

using enemy_craft::kPi;
using enemy_craft::kTwoPi;
constexpr uint32_t kNone = EnemyRogueLayout::kNone;
using enemy_weapons::AimOf;
using enemy_weapons::kOwner;

} // namespace

// Only a flag of exactly 1 reaches the shared version; a record with another nonzero value stays
// silent.
void EnemyRogue::PlaySoundHere(uint32_t flag, uint32_t index, bool skipRepeatGuard) const
{
    if (flag == 1)
        EnemyCraft::PlaySoundHere(flag, index, skipRepeatGuard);
}

// Sets up a pooled rogue once, ahead of its flights. Without a world to bind it returns false and
// leaves `initialized` as it was; after that point nothing makes it fail.
bool EnemyRogue::Initialize()
{
    if (!BindWorld())
        return false;
    // A weapon that cannot initialize stays silent; the rogue flies on.
    for (Weapon& weapon : primaryWeapons)
    {
        weapon.effects = effects;
        weapon.Initialize(tables);
    }
    bombWeapon.effects = effects;
    bombWeapon.Initialize(tables);
    DeactivateWeapons();
    primaryWeaponsFiring = 0;
    parachute.effects = effects;
    // A parachute that cannot initialize does not ground the rogue. The draws skip it, and
    // DeathExplosionStep counts the pilot as down, so the dead rogue's slot can still be freed.
    parachuteReady = parachute.Initialize() ? 1 : 0;
    initialized = 1;
    return true;
}

bool EnemyRogue::StartEnemyRogue(const EnemyRoguePropertiesResource* record, const EnemyRogueImages* recordImages,
                                 uint32_t /*resourceIndex*/, const EnemyCraftStart& at)
{
    TRACE_FUNCTION();
    Place(at);
    ReloadRogueProperties(record, recordImages);
    // The object is reused, so a parachute left over from an earlier flight must be cleared:
    // DeathExplosionStep will not retire the rogue while one is active.
    parachute.active = 0;
    SetMode(kRogueFlying);
    return true;
}

// Derives the flight values from the rogue's private copy of the record and switches off, in that
// copy, the features whose index is kNone. Later code can then test the flag alone.
void EnemyRogue::TakeProperties()
{
    EnemyRoguePropertiesResource& p = properties;

    enemy_acrobatics::TakeFrameSteps(*this, p);
    enemy_craft::TakeBody(*this, p, kUsedCollisionCircles);
    // A record without turn acceleration turns at the full rate at once and
    // brakes over no angle (no division by zero).
    brakeAngle = turnAcceleration > 0.0 ? maxTurnRate * maxTurnRate / (2.0 * turnAcceleration) : 0.0;
    enemy_acrobatics::TakeBankRate(*this, p);

    enemy_craft::ResetDecisions(*this, p);
    // Carrier runs: a share of the flight that stays the same all level long.
    carrierRunsEnabled = p.hasBombWeapon == 1 && p.bombWeaponIndex != kNone && p.bombChance > 0.0f ? 1 : 0;
    // `bombChance` is a percentage: 25 gives a share of 0.25, which Update compares with
    // `carrierRunFraction` after each drop.
    carrierRunShare = 0.01 * p.bombChance;
    bombTolerance = 0;
    // A gun needs both its ID and its index. UpdateWeapons relies on this and checks only
    // `hasPrimaryWeapon`.
    for (uint32_t i = 0; i < EnemyRogueLayout::kPrimaryWeapons; ++i)
        if (p.primaryWeaponID[i] == kNone || p.primaryWeaponIndex[i] == kNone)
            p.hasPrimaryWeapon[i] = 0;
    enemy_craft::TakeSenses(*this, p);
    hasNickname = p.nickname[0] != 0 ? 1 : 0;

    // These defaults come before InitializePilotInteraction, so whatever that call sets in them
    // stays.
    arrived = 1;
    arrivalTime = Now();
    arrivalFade = jitterX = jitterY = 0;
    harassTime = harassOffsetX = harassOffsetY = 0;
    escapes = 0;
    InitializePilotInteraction();

    if (p.escapeParticlesAIndex == kNone)
        p.hasEscapeParticlesA = 0;
    if (p.escapeParticlesBIndex == kNone)
        p.hasEscapeParticlesB = 0;
    if (p.arrivalSoundIndex == kNone)
        p.hasArrivalSound = 0;
    // At stage 0, or with no tables bound, the rogue arrives without its sound.
    const int32_t phase = tables != nullptr ? tables->LevelStage() : 0;
    if (phase != 0 && p.hasArrivalSound == 1 && soundEffects != nullptr)
        soundEffects->PlaySound(p.arrivalSoundIndex, soundEffectsPriorityHigh, nullptr, 0.0, nullptr, false);

    // The explosion also needs the parachute sprite, not just a valid index; the hit sound and the
    // cry below do not.
    escapeUnitExplosionEnabled =
        p.hasEscapeUnitExplosion == 1 && p.escapeUnitExplosionIndex != kNone && images.parachuteImage != nullptr;
    escapeUnitHitSoundEnabled = p.hasEscapeUnitHitSound == 1 && p.escapeUnitHitSoundIndex != kNone;
    escapeUnitCryEnabled = p.hasEscapeUnitCrySound == 1 && p.escapeUnitCrySoundIndex != kNone;
    nextCryTime = 0;
    parachuteRadius = images.parachuteImage != nullptr ? HalfDiagonal(images.parachuteImage) : 32.0;
}

// Leaves `primaryWeaponsFiring` alone. A caller that ends the firing must clear it too, as
// DamageRogue does through StopFiring, or the next weapon decision would take the guns for still
// firing.
void EnemyRogue::DeactivateWeapons()
{
    for (Weapon& weapon : primaryWeapons)
        weapon.Deactivate();
    bombWeapon.Deactivate();
}

void EnemyRogue::ReadyForFlight()
{
    loop = 0;
    LoadBombLauncher(properties.bombWeaponID);
}

// Gives the full rate while the target bearing is at least `brakeAngle` away, then a rate that
// shrinks in proportion to the angle left, so the nose settles instead of swinging past. With a
// maximum rate of 2 and an acceleration of 4, `brakeAngle` is 4 / 8 = 0.5; with 0.25 left to turn
// the result is 0.25 * 2 / 0.5 = 1.
double EnemyRogue::SteeringTurnRate() const
{
    const double d = enemy_craft::Signed(targetBearing - bearing);
    if (d >= brakeAngle)
        return maxTurnRate;
    if (d <= -brakeAngle)
        return -maxTurnRate;
    return brakeAngle > 0.0 ? d * maxTurnRate / brakeAngle : 0.0;
}

// Heads for a random point in the field's centring area rather than its exact middle. Without a
// field that is set, both the bearing and the maneuver stay unchanged.
void EnemyRogue::BeginCenteringBearingMode()
{
    if (field == nullptr || !field->set)
        return;
    centringTargetX = Uniform(*random, field->centring.minX, field->centring.maxX);
    centringTargetY = Uniform(*random, field->centring.minY, field->centring.maxY);
    targetBearing = BearingToward(centringTargetX, centringTargetY);
    maneuver = kManeuverReentry;
}

// True when the rogue is within the awareness distance and lies no more than 30 degrees off the
// player's nose or tail. The rogue's own bearing plays no part.
bool EnemyRogue::EvasiveManeuverNeeded() const
{
    double px = 0, py = 0, pb = 0;
    PlayerState(&px, &py, &pb, nullptr, nullptr);
    const double dx = x - px, dy = y - py;
    if (dx * dx + dy * dy > awarenessDistanceSquared)
        return false;
    // Bearings run clockwise from +y, while atan2 runs counterclockwise from +x, hence the
    // subtraction from a quarter turn: a rogue straight along +x gets pi / 2. The added full turn
    // keeps fmod's result from going negative.
    double toRogue = kPi / 2.0 - std::atan2(dy, dx);
    toRogue = std::fmod(toRogue + kTwoPi, kTwoPi);
    double heading = std::fmod(std::fmod(pb, kTwoPi) + kTwoPi, kTwoPi);
    // Folds the difference into 0 to pi. Directions of 350 and 10 degrees differ by 340, which
    // becomes 20 and counts as ahead.
    double difference = std::fabs(toRogue - heading);
    if (difference > kPi)
        difference = kTwoPi - difference;
    return difference <= kPi / 6.0 || difference >= 5.0 * kPi / 6.0;
}

void EnemyRogue::StartEvasiveManeuver()
{
    enemy_acrobatics::StartEvasive(*this);
}

void EnemyRogue::StartOtherManeuver()
{
    // Every rogue may hunt, and harassing is always among the choices.
    enemy_craft::StartSteeredManeuver(*this, true, kManeuverHarass, true);
    if (maneuver == kManeuverHarass)
    {
        // Starts the one-second clock of HarassTarget and gives it a first offset, so that no
        // offset from an earlier harassment is used.
        harassTime = wanderTime;
        harassOffsetX = Uniform(*random, -256.0, 256.0);
        harassOffsetY = Uniform(*random, -256.0, 256.0);
    }
}

// Aims at a point beside the player and draws a new one when more than a second has passed. The
// offset is in the player's own frame, X to its right and Y ahead, so the point swings round as
// the player turns. With the player heading along +x, an offset of (0, 100) lies 100 further along
// +x.
void EnemyRogue::HarassTarget(double now)
{
    if (now > harassTime + 1.0)
    {
        harassTime = now;
        harassOffsetX = Uniform(*random, -256.0, 256.0);
        harassOffsetY = Uniform(*random, -256.0, 256.0);
    }
    double px = 0, py = 0, pb = 0;
    PlayerState(&px, &py, &pb, nullptr, nullptr);
    const double c = Trigonometry::Cos(pb), s = Trigonometry::Sin(pb);
    targetX = px + harassOffsetX * c + harassOffsetY * s;
    targetY = py - harassOffsetX * s + harassOffsetY * c;
}

// Works down a fixed priority, and the first case that applies ends the step: leaving the field's
// edge, a carrier run, a new decision when one is due, and last the aim of the maneuver already
// flown.
void EnemyRogue::ChooseManeuverAndTarget(double now)
{
    const EnemyRoguePropertiesResource& p = properties;
    if (field != nullptr && field->set && !field->steerBack.Contains(x, y))
    {
        if (p.canInvert == 1)
            SetUpEdgeAvoidanceLoopingManeuver();
        else
            BeginCenteringBearingMode();
        return;
    }
    if (enemy_carrier_run::SteerRun(*this, kManeuverCarrierRun, kManeuverCruise))
        return;
    const bool acrobatics = p.canRoll == 1 || p.canLoop == 1 || p.canInvert == 1 || p.canBank == 1;
    if (enemy_craft::DecideWhenDue(*this, now, acrobatics, 0.5, 1.0))
        return;
    // The harassing point belongs to the rogue alone, so the shared aiming is used just for the
    // other maneuvers.
    if (maneuver != kManeuverHarass)
    {
        enemy_craft::AimSteeredManeuver(*this, now);
        return;
    }
    HarassTarget(now);
    targetBearing = BearingToward(targetX, targetY);
}

void EnemyRogue::SetRollingImage()
{
    const EnemyRoguePropertiesResource& p = properties;
    // Without full-roll frames the roll itself is limited, not just the picture: with a `maxBank`
    // of 45, a roll of 70 is stored as 45.
    const bool fullRoll = p.hasFullRollImage == 1;
    if (!fullRoll)
        roll = std::clamp(roll, -maxBank, maxBank);
    const aircraft_images::Choice choice =
        aircraft_images::ChooseRollImage(roll, maxBank, rollStep, rollHalfStep, p.rollingFrameCount, fullRoll);
    SpriteImage* image = nullptr;
    switch (choice.set)
    {
    case aircraft_images::kImageSetFullRoll:
    case aircraft_images::kImageSetRolling:
        // The rolling image must be there for any banked frame.
        image = p.hasRollingImage == 1 && images.rollingImage != nullptr
                    ? (choice.set == aircraft_images::kImageSetFullRoll ? images.fullRollImage : images.rollingImage)
                    : nullptr;
        break;
    default: image = p.hasNormalImage == 1 ? images.normalImage : nullptr; break;
    }
    // Set, image and frame change together; a missing sprite gives the empty set and frame 0.
    imageSet = image != nullptr ? choice.set : aircraft_images::kImageSetNone;
    currentImage = image;
    currentFrame = image != nullptr ? choice.frame : 0;
}

// Counterpart of SetRollingImage for a nonzero `loop`. If the looping set is chosen but its sprite
// is missing, the normal image does not step in.
void EnemyRogue::SetLoopingImage()
{
    const EnemyRoguePropertiesResource& p = properties;
    const aircraft_images::Choice choice =
        aircraft_images::ChooseLoopImage(loop, loopStep, loopHalfStep, p.hasLoopingImage == 1);
    SpriteImage* image = choice.set == aircraft_images::kImageSetLooping ? images.loopingImage
                         : p.hasNormalImage == 1                          ? images.normalImage
                                                                          : nullptr;
    imageSet = image != nullptr ? choice.set : aircraft_images::kImageSetNone;
    currentImage = image;
    currentFrame = image != nullptr ? choice.frame : 0;
}

void EnemyRogue::UpdateWeapons()
{
    double px = 0, py = 0, pb = 0, pvx = 0, pvy = 0;
    PlayerState(&px, &py, &pb, &pvx, &pvy);
    const double dx = px - x, dy = py - y;
    const double vx = speed * bearingSin, vy = speed * bearingCos;
    const EnemyRoguePropertiesResource& p = properties;
    // Both distances are squared, which saves a root. The firing flag goes in as the previous
    // state and is updated in the start and stop cases.
    switch (DecidePrimaryWeapon(primaryWeaponsFiring != 0, dx * dx + dy * dy, awarenessDistanceSquared))
    {
    case EnemyWeaponDecision::kStart:
        primaryWeaponsFiring = 1;
        for (uint32_t i = 0; i < EnemyRogueLayout::kPrimaryWeapons; ++i)
            if (p.hasPrimaryWeapon[i] == 1)
            {
                // Starting a gun does not run its Update; that begins with the first step decided
                // as kKeepFiring.
                primaryWeapons[i].StartWeapon(p.primaryWeaponID[i], kOwner, AimOf(aimMode), x, y, vx, vy, bearing,
                                              altitude, px, py, pvx, pvy);
                primaryWeapons[i].Activate();
            }
        break;
    case EnemyWeaponDecision::kKeepFiring:
        for (uint32_t i = 0; i < EnemyRogueLayout::kPrimaryWeapons; ++i)
            if (p.hasPrimaryWeapon[i] == 1)
            {
                // The new position and aim go in before Update, so the gun works from this step's
                // values.
                primaryWeapons[i].UpdateProperties(x, y, vx, vy, bearing, altitude, px, py, pvx, pvy);
                primaryWeapons[i].Update();
            }
        break;
    case EnemyWeaponDecision::kStop:
        primaryWeaponsFiring = 0;
        for (Weapon& weapon : primaryWeapons)
            weapon.Deactivate();
        break;
    case EnemyWeaponDecision::kRest: break;
    }
}

void EnemyRogue::Update()
{
    // The running maneuver's own step (a programmed turn gives the desired
    // rate); a rogue beyond the map comes back onto its limit.
    double now = 0, dt = 0, desired = 0;
    bool frozen = false;
    if (!FlightStepBegins(now, dt, frozen, desired))
        return;

    if (Interruptible(maneuver) || maneuver == kManeuverCarrierRun)
        ChooseManeuverAndTarget(now);
    else
        SteerReentry(kManeuverCruise);
    // For maneuvers that steer toward `targetBearing`, this replaces the rate FlightStepBegins
    // gave; the programmed turns keep theirs.
    if ((maneuver >= kManeuverReentry && maneuver <= kManeuverHarass) || maneuver == kManeuverCarrierRun)
        desired = SteeringTurnRate();

    // A head-on pass within the awareness distance may start an evasion.
    if (maneuver == kManeuverCruise || maneuver == kManeuverHuntBehind || maneuver == kManeuverHuntDirect ||
        maneuver == kManeuverFlee)
    {
        double px = 0, py = 0, pb = 0;
        PlayerState(&px, &py, &pb, nullptr, nullptr);
        double a = std::fmod(bearing - pb, kTwoPi);
        if (a < 0.0)
            a += kTwoPi;
        const double dx = px - x, dy = py - y;
        // Accepts headings within 11.25 degrees of opposite. A rogue at 10 degrees and a player at
        // 200 give -190, wrapped to 170, which passes the lower limit of 168.75.
        if (a >= 0.9375 * kPi && a <= 1.0625 * kPi && dx * dx + dy * dy < awarenessDistanceSquared)
            StartEvasiveManeuver();
    }

    // The turn rate follows the desired one at the turn acceleration, except
    // in the acrobatics and the edge loop, which set it themselves.
    const bool steered = !Acrobatic(maneuver) && maneuver != kManeuverEdgeLoop;
    // Judged after the evasion check, so an acrobatic maneuver begun in this step is already left
    // to set its own turn rate.
    if (steered)
        enemy_craft::FollowTurnRate(*this, desired, dt);

    if (!frozen)
        enemy_craft::TurnBearing(*this, dt, maneuver >= kManeuverTurns1to2 && maneuver <= kManeuverTurns7to8);
    // The move below uses the bearing's sine and cosine and the loop's cosine, so they must be
    // brought up to date first.
    TakeBearing();
    enemy_acrobatics::TakeAttitude(*this);
    if (!frozen)
    {
        // The loop's cosine shortens the ground track as the nose pitches: at 60 degrees half the
        // speed counts, and past 90 the rogue moves back against its bearing.
        x += dt * speed * loopCos * bearingSin;
        y += dt * speed * loopCos * bearingCos;
        // Bank follows the turn: half the maximum turn rate shows half of `maxBank`. Acrobatics
        // keep the roll they set themselves.
        if (steered)
            roll = maxTurnRate > 0.0 ? maxBank * turnRate / maxTurnRate : 0.0;
    }
    // Taken a second time because the roll may just have changed.
    enemy_acrobatics::TakeAttitude(*this);
    if (loop == 0.0)
        SetRollingImage();
    else
        SetLoopingImage();

    // Shots meet it only once it has faded in.
    RegisterInField(kCollisionKind);
    if (!frozen)
        UpdateWeapons();
    lifeTime += dt;
    // Carrier runs take about their share of the flight time; on a run every
    // step over the aim point drops bombs, spaced by the bomb weapon's own
    // refire delay.
    if (!frozen && carrierRunsEnabled == 1)
        enemy_carrier_run::CountRunTime(*this, dt);
    if (!frozen && maneuver == kManeuverCarrierRun && enemy_carrier_run::OverAimPoint(*this))
    {
        bombWeapon.FireWeapon(x, y, speed * bearingSin, speed * bearingCos, bearing, altitude);
        // While the run time is within its share the rogue goes straight on to another aim point.
        // With a share of 0.25, a fraction of 0.2 continues the run and 0.3 returns it to
        // cruising.
        if (carrierRunFraction <= carrierRunShare)
        {
            FindNewCarrierAimPoint();
            enemy_carrier_run::AimAtCarrier(*this);
        }
        else
        {
            carrierRunActive = 0;
            maneuver = kManeuverCruise;
        }
    }
    targetable = Acrobatic(maneuver) ? 0 : 1;
    UpdateParachute();
    FadeIn(now, jitterX, jitterY);
    UpdatePilotInteraction();
    if (!frozen)
        EmitDamageSmoke(dt);
}
