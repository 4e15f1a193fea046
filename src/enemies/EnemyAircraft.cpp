// An enemy aircraft's start and its world step.
#include "EnemyAircraft.h"

#include <algorithm>
#include <cmath>

#include "AircraftImageChoice.h"
#include "EnemyCarrierRuns.h"
#include "EnemyCraftSteps.h"
#include "Logger.h"
#include "RandomNumber.h"
#include "SpriteImage.h"
#include "VideoTimer.h"


bool EnemyAircraft::StartEnemyAircraft(const EnemyAircraftPropertiesResource* record,
                                       const EnemyAircraftImages* recordImages, uint32_t recordIndex,
                                       const EnemyCraftStart& at)
{
    TRACE_FUNCTION();
    resourceIndex = recordIndex;
    carrierValue = at.carrierValue;
    Place(at);
    ReloadAircraftProperties(record, recordImages);
    SetMode(kAircraftFlying);
    // The record's start distortion follows the aircraft.
    StartDistortionHere(properties.startDistortion, true);
    return true;
}

void EnemyAircraft::TakeProperties()
{
    const EnemyAircraftPropertiesResource& p = properties;

    // 1. The level image's animation, from a random frame.
    SpriteImage* normal = p.hasNormalImage == 1 ? images.normalImage : nullptr;
    if (normal != nullptr)
    {
        animated = 1;
        animationRate = normal->frameRate;
        animationFrameCount = normal->frameCount;
        animationFrame = animationFrameCount * random->Unit();
    }
    else
    {
        animated = 0;
        animationRate = 0;
        animationFrameCount = 1;
        animationFrame = 0;
    }
    // 2-4. The angle steps of the roll and loop frames.
    enemy_acrobatics::TakeFrameSteps(*this, p);

    // 5-11. Hit points and the smoke thresholds, attitude, the radii, speeds
    // and turning, with the ramp to the full turn rate and the angle a turn
    // brakes over.
    enemy_craft::TakeBody(*this, p, kUsedCollisionCircles, enemy_craft::SquareRootDistance{});
    turnRampTime = turnAcceleration > 0.0 ? maxTurnRate / turnAcceleration : 0.0;
    brakeAngle = turnRampTime * turnAcceleration * 0.5 * turnRampTime;
    enemy_acrobatics::TakeBankRate(*this, p);

    // 12-15. Decisions, maneuvers and carrier runs, the effect rate and
    // awareness; arrived, the push at rest.
    enemy_craft::ResetStagedFlight(*this, p);
    isFormationLeader = inFormation = followsLeader = 0;
    formationShape = nextFormationSlot = formationFull = 0;
    previousAircraft = nextAircraft = lastAircraft = formationLeader = nullptr;
    ClearFormationValues();

    // 16. Each kind its own slight colour cast, each aircraft its strength.
    const double r = 0.05 * random->Unit();
    const double casts[7][3] = {{0, r, 2 * r},     {0, 2 * r, r},     {r, 0, 2 * r},    {2 * r, 0, r},
                                {2 * r, r, 0},     {r, 2 * r, 0},     {2 * r, 2 * r, 2 * r}};
    const double* cast = casts[resourceIndex % 7];
    tintRed = 1.0 - cast[0];
    tintGreen = 1.0 - cast[1];
    tintBlue = 1.0 - cast[2];
}

void EnemyAircraft::ReadyForFlight()
{
    loop = 0;
    StartWeapons();
}

void EnemyAircraft::Update()
{
    // 3-4. The running maneuver's own step (a programmed turn gives the
    // desired turn rate); an aircraft pushed beyond the map comes back.
    double now = 0, dt = 0, desired = 0;
    bool frozen = false;
    if (!FlightStepBegins(now, dt, frozen, desired))
        return;

    // 5-6. Maneuver choice and targets, then the steering toward them.
    if (maneuver == kManeuverCruise || (maneuver >= kManeuverHuntBehind && maneuver <= kManeuverFlee) ||
        maneuver == kManeuverCarrierRun)
        ChooseManeuverAndTarget(now);
    else if (maneuver == kManeuverFormation)
        SteerToFormationSlot(dt);
    else // A member back in the field takes up its slot again.
        SteerReentry(inFormation != 0 && isFormationLeader == 0 ? uint32_t{kManeuverFormation}
                                                                : uint32_t{kManeuverCruise});
    if ((maneuver >= kManeuverReentry && maneuver <= kManeuverFlee) || maneuver == kManeuverCarrierRun)
        desired = SteeringTurnRate();
    else if (maneuver == kManeuverFormation)
        desired = FormationTurnRate();

    // 7. The turn rate follows the desired one at the turn acceleration (at
    // once when the record gives none); a member turns as its leader does.
    const bool steered = maneuver <= kManeuverFlee || (maneuver >= kManeuverTurns1to2 && maneuver <= kManeuverFormation);
    if (maneuver == kManeuverFormation)
        turnRate = enemy_craft::FollowedTurnRate(turnRate, desired, formationTurnAcceleration, dt);
    else if (steered)
        enemy_craft::FollowTurnRate(*this, desired, dt);

    // 8. The bearing; a programmed turn's target moves with a wrap.
    if (!frozen)
        enemy_craft::TurnBearing(*this, dt, maneuver >= kManeuverTurns1to2 && maneuver <= kManeuverTurns7to8);
    // 9-11. Attitude, push and the move along the ground track.
    TakeBearing();
    enemy_acrobatics::TakeAttitude(*this);
    double px = 0, py = 0;
    PushStep(dt, 1, &px, &py);
    if (!frozen)
    {
        const double v = maneuver == kManeuverFormation ? formationSpeed : speed;
        x += dt * v * loopCos * bearingSin + px;
        y += dt * v * loopCos * bearingCos + py;
    }
    else
    {
        x += px;
        y += py;
    }
    // 12. The leader's state goes down the chain.
    HandOverFormationState();

    // 13. Bank with the turn, and the level image's animation.
    if (!frozen)
    {
        if (steered)
            roll = maxTurnRate > 0.0 ? maxBank * turnRate / maxTurnRate : 0.0;
        if (animated != 0)
        {
            animationFrame += dt * animationRate;
            if (animationFrame >= animationFrameCount)
                animationFrame -= animationFrameCount;
            currentFrame = aircraft_images::FrameIndex(animationFrame);
        }
        else
            currentFrame = 0;
    }
    // 14. The image for the attitude.
    enemy_acrobatics::TakeAttitude(*this);
    if (loop == 0.0)
        SetRollingImage();
    else
        SetLoopingImage();

    // 15-16. The collision field: registered once arrived; the sectors covered.
    RegisterInField(2);
    UpdateCells();

    // 17-20. The primary weapon, age, the carrier runs' share of the flight
    // time and bombing over the aim point.
    enemy_carrier_run::StagedWeaponsStep(*this, now, dt, frozen);
    // 21. No homing missile locks on during an acrobatic maneuver.
    targetable = maneuver >= kManeuverRollNegative && maneuver <= kManeuverBankPositive ? 0 : 1;
    // 22. The arrival.
    FadeIn(now, arrivalJitterX, arrivalJitterY);
    // 24. Damage smoke.
    if (!frozen)
        EmitDamageSmoke(dt);
}
