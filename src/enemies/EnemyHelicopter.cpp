// An enemy helicopter's start, its world step and the use of its weapons.
#include "EnemyHelicopter.h"

#include <algorithm>
#include <cmath>

#include "EnemyCarrierRuns.h"
#include "EnemyCraftSteps.h"
#include "EnemyCraftWeapons.h"
#include "Logger.h"
#include "RandomNumber.h"
#include "SpriteImage.h"
#include "Trigonometry.h"
#include "VideoTimer.h"


using enemy_craft::kRadiansPerDegree;

namespace {

// Degrees per image frame of a tilt image: the tilt limit over half the
// frames; none without the image or without frames.
double TiltPerFrame(uint32_t hasImage, double limit, uint32_t frameCount)
{
    return hasImage == 1 && frameCount > 0 ? limit / (frameCount * 0.5) : 0.0;
}

} // namespace

bool EnemyHelicopter::StartEnemyHelicopter(const EnemyHelicopterPropertiesResource* record,
                                           const EnemyHelicopterImages* recordImages, uint32_t recordIndex,
                                           const EnemyCraftStart& at)
{
    TRACE_FUNCTION();
    resourceIndex = recordIndex;
    Place(at);
    ReloadHelicopterProperties(record, recordImages);
    SetMode(kHelicopterFlying);
    // The record's start distortion follows the helicopter.
    StartDistortionHere(properties.startDistortion, true);
    return true;
}

void EnemyHelicopter::TakeProperties()
{
    const EnemyHelicopterPropertiesResource& p = properties;

    // The tilt steps of the banked and pitched frames.
    maxRoll = p.maxRollAngle;
    rollPerFrame = TiltPerFrame(p.hasRollingImage, maxRoll, p.rollingFrameCount);
    rollDeadZone = rollPerFrame * 0.5;
    maxPitch = p.maxPitchAngle;
    pitchPerFrame = TiltPerFrame(p.hasPitchingImage, maxPitch, p.pitchingFrameCount);
    pitchDeadZone = pitchPerFrame * 0.5;

    // The rotors turn and show only with their image and their own flag.
    auto setRotor = [](Rotor& r, uint32_t hasImage, SpriteImage* image, uint32_t on, float rate) {
        const bool drawn = hasImage == 1 && image != nullptr && on == 1;
        r = Rotor{};
        r.drawn = drawn ? 1 : 0;
        r.sprite = drawn ? image : nullptr;
        r.spin = rate * kRadiansPerDegree;
    };
    setRotor(rotor, p.hasRotorImage, images.rotorImage, p.hasRotor, p.rotorSpinRate);
    setRotor(secondRotor, p.hasSecondRotorImage, images.secondRotorImage, p.hasSecondRotor, p.secondRotorSpinRate);

    // The helicopter moves need the pitching image. They are timed by the
    // evasive maneuver time, which has no floor in the record: without a
    // positive time they would never end, so none is flown then.
    const bool pitched = p.hasPitchingImage == 1 && images.pitchingImage != nullptr && p.evasiveManeuverTime > 0.0f;
    hoverEnabled = pitched && p.canHover != 0 ? 1 : 0;
    slideTurnEnabled = pitched && p.canSlideTurn != 0 ? 1 : 0;
    backtrackEnabled = pitched && p.canBacktrack != 0 ? 1 : 0;
    quickTurnEnabled = pitched && p.canQuickTurn != 0 ? 1 : 0;

    // Hit points, radii and speeds; the braking angle is that of a
    // full-rate turn.
    enemy_craft::TakeBody(*this, p, kUsedCollisionCircles);
    const double ramp = turnAcceleration > 0.0 ? maxTurnRate / turnAcceleration : 0.0;
    brakeAngle = ramp * ramp * turnAcceleration * 0.5;

    // Decisions and carrier runs, the smoke and awareness, the push.
    enemy_craft::ResetStagedFlight(*this, p);
}

void EnemyHelicopter::ReadyForFlight()
{
    pitch = 0;
    LoadBombLauncher(properties.bombWeaponID);
    TakeAttitude();
}

void EnemyHelicopter::UpdatePrimaryWeapon()
{
    enemy_weapons::UpdatePrimaryWeapon(*this, nullptr);
}

// The roll's and the pitch's sines and cosines from the tables.
void EnemyHelicopter::TakeAttitude()
{
    rollSin = Trigonometry::Sin(roll * kRadiansPerDegree);
    rollCos = Trigonometry::Cos(roll * kRadiansPerDegree);
    pitchSin = Trigonometry::Sin(pitch * kRadiansPerDegree);
    pitchCos = Trigonometry::Cos(pitch * kRadiansPerDegree);
}

// The helicopter moves' and programmed turns' step (none while the enemies
// are frozen); the desired turn rate of a programmed turn.
double EnemyHelicopter::StepManeuver(bool frozen)
{
    if (frozen)
        return 0.0;
    double desired = 0;
    switch (maneuver)
    {
    case kManeuverHover: UpdateHoverManeuver(); break;
    case kManeuverSlideTurn: UpdateSlideTurnManeuver(); break;
    case kManeuverBacktrack: UpdateBacktrackManeuver(); break;
    case kManeuverQuickTurn: UpdateQuickTurnManeuver(); break;
    case kManeuverTurns1to2:
    case kManeuverTurns1to2 + 1:
    case kManeuverTurns3to4:
    case kManeuverTurns5to6:
    case kManeuverTurns7to8: desired = UpdateSpecialManeuver(); break;
    default: break;
    }
    return desired;
}

void EnemyHelicopter::Update()
{
    // The running maneuver's own step; a helicopter pushed beyond the map
    // comes back onto its limit.
    double now = 0, dt = 0, desired = 0;
    bool frozen = false;
    if (!FlightStepBegins(now, dt, frozen, desired))
        return;

    // Maneuver choice and targets, then the steering toward them.
    const bool decided = maneuver == kManeuverCruise ||
                         (maneuver >= kManeuverHuntBehind && maneuver <= kManeuverFlee) ||
                         maneuver == kManeuverCarrierRun;
    if (decided)
        ChooseManeuverAndTarget(now);
    else
        SteerReentry(kManeuverCruise);
    if ((maneuver >= kManeuverReentry && maneuver <= kManeuverFlee) || maneuver == kManeuverCarrierRun)
        desired = SteeringTurnRate();

    // The turn rate follows the desired one at the turn acceleration, except
    // in the helicopter moves, which set the bearing themselves.
    const bool helicopterMove = maneuver >= kManeuverHover && maneuver <= kManeuverQuickTurn;
    if (!helicopterMove)
        enemy_craft::FollowTurnRate(*this, desired, dt);

    // The sectors covered.
    UpdateCells();

    // The bearing; a programmed turn's target moves with a wrap.
    if (!frozen)
        enemy_craft::TurnBearing(*this, dt, maneuver >= kManeuverTurns1to2 && maneuver <= kManeuverTurns7to8);
    TakeBearing();
    TakeAttitude();

    // The push and the move: the hover along the body, the other helicopter
    // moves along their own travel direction, the rest along the bearing.
    double px = 0, py = 0;
    PushStep(dt, 1, &px, &py);
    if (!frozen)
    {
        if (maneuver == kManeuverHover)
        {
            x += dt * maneuverSpeed * bearingSin;
            y += dt * maneuverSpeed * bearingCos;
        }
        else if (helicopterMove)
        {
            x += dt * maneuverSpeed * std::sin(maneuverHeading);
            y += dt * maneuverSpeed * std::cos(maneuverHeading);
        }
        else
        {
            x += dt * speed * bearingSin;
            y += dt * speed * bearingCos;
        }
        x += px;
        y += py;
        // The bank follows the turn rate.
        if (!helicopterMove)
            roll = maxTurnRate > 0.0 ? maxRoll * turnRate / maxTurnRate : 0.0;
    }

    UpdateBlades();
    TakeAttitude();
    ChooseBodyImage();

    // Registered in the collision field once arrived.
    RegisterInField(0x4000);

    // The primary weapon, age, the carrier runs' share of the flight time
    // and bombing over the aim point.
    enemy_carrier_run::StagedWeaponsStep(*this, now, dt, frozen);
    targetable = 1;
    // The arrival.
    FadeIn(now, arrivalJitterX, arrivalJitterY);
    if (!frozen)
        EmitDamageSmoke(dt);
}
