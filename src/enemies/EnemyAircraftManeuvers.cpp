// How an enemy aircraft decides what to fly and steers: the decisions, the
// dodge of the player, the acrobatic maneuvers, the programmed turns, the
// return into the field, the edge loop, the carrier run's aim and the image
// for the attitude.
#include <algorithm>
#include <cmath>

#include "AircraftImageChoice.h"
#include "EnemyAcrobatics.h"
#include "EnemyAircraft.h"
#include "EnemyCarrierRuns.h"
#include "RandomNumber.h"
#include "Trigonometry.h"
#include "VideoTimer.h"

double EnemyAircraft::SteeringTurnRate() const
{
    return TurnRateToward(maxTurnRate, brakeAngle);
}

double EnemyAircraft::FormationTurnRate() const
{
    return TurnRateToward(formationMaxTurnRate, formationBrakeAngle);
}

double EnemyAircraft::TurnRateToward(double fullRate, double brake) const
{
    return enemy_craft::TurnRateToward(enemy_craft::Signed(targetBearing - bearing), fullRate, brake, FrameTime());
}

void EnemyAircraft::ChooseManeuverAndTarget(double now)
{
    const EnemyAircraftPropertiesResource& p = properties;
    // 1. Steer back from beyond the steer-back rectangle.
    if (field != nullptr && field->set &&
        (x < field->steerBack.minX || x > field->steerBack.maxX || y < field->steerBack.minY ||
         y > field->steerBack.maxY))
    {
        if (p.canInvert == 1)
            SetUpEdgeAvoidanceLoopingManeuver();
        else
            BeginCenteringBearingMode();
        return;
    }
    // 2-3. The carrier run.
    enemy_carrier_run::SteerRun(*this, kManeuverCarrierRun, kManeuverCruise);
    // 4-5. A decision when due: a dodge when the player points this way,
    // else a new steered maneuver; else the current maneuver's target.
    const bool acrobatics = p.canRoll == 1 || p.canLoop == 1 || p.canInvert == 1 || p.canBank == 1;
    enemy_craft::DecideOrAim(*this, now, acrobatics, 1.0, 2.0);
}

void EnemyAircraft::StartOtherManeuver()
{
    enemy_craft::StartSteeredManeuver(*this, MayHuntPlayer(effects, kCanHuntPlayer), 0, false);
}

bool EnemyAircraft::EvasiveManeuverNeeded() const
{
    return enemy_craft::PlayerPointsAt(*this, enemy_craft::kPi / 4.0);
}

// The evasions, acrobatics, edge loop and programmed turns are the rogues'
// too (EnemyAcrobatics.h).
void EnemyAircraft::StartEvasiveManeuver()
{
    enemy_acrobatics::StartEvasive(*this);
}

void EnemyAircraft::StartRollManeuver()
{
    enemy_acrobatics::StartRoll(*this);
}

void EnemyAircraft::StartBankManeuver()
{
    enemy_acrobatics::StartBank(*this);
}

void EnemyAircraft::StartInvertedManeuver()
{
    enemy_acrobatics::StartInverted(*this);
}

void EnemyAircraft::StartLoopManeuver()
{
    enemy_acrobatics::StartLoop(*this);
}

void EnemyAircraft::SetRollingImage()
{
    const EnemyAircraftPropertiesResource& p = properties;
    const bool fullRoll = p.hasFullRollImage == 1;
    if (!fullRoll)
        roll = std::clamp(roll, -maxBank, maxBank);
    else if (roll > 180.0)
        roll -= 360.0;
    else if (roll < -180.0)
        roll += 360.0;
    const aircraft_images::Choice choice =
        aircraft_images::ChooseRollImage(roll, maxBank, rollStep, rollHalfStep, p.rollingFrameCount, fullRoll);
    SpriteImage* image = nullptr;
    uint32_t frame = choice.frame;
    switch (choice.set)
    {
    case aircraft_images::kImageSetFullRoll: image = images.fullRollImage; break;
    case aircraft_images::kImageSetRolling: image = p.hasRollingImage == 1 ? images.rollingImage : nullptr; break;
    default:
        image = p.hasNormalImage == 1 ? images.normalImage : nullptr;
        frame = animated != 0 ? aircraft_images::FrameIndex(animationFrame) : 0;
        break;
    }
    imageSet = image != nullptr ? choice.set : aircraft_images::kImageSetNone;
    currentImage = image;
    currentFrame = image != nullptr ? frame : 0;
}

void EnemyAircraft::SetLoopingImage()
{
    const EnemyAircraftPropertiesResource& p = properties;
    const aircraft_images::Choice choice =
        aircraft_images::ChooseLoopImage(loop, loopStep, loopHalfStep, p.hasLoopingImage == 1);
    SpriteImage* image = choice.set == aircraft_images::kImageSetLooping
                             ? images.loopingImage
                             : (p.hasNormalImage == 1 ? images.normalImage : nullptr);
    imageSet = image != nullptr ? choice.set : aircraft_images::kImageSetNone;
    currentImage = image;
    currentFrame = image != nullptr ? choice.frame : 0;
}
