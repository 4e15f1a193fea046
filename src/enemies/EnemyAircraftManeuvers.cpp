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

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

double Uniform(RandomGenerator& random, double low, double high)
{
    return low + (high - low) * random.Unit();
}

// An angle brought into [-pi, pi].
double Signed(double angle)
{
    if (angle > kPi)
        return angle - kTwoPi;
    if (angle < -kPi)
        return angle + kTwoPi;
    return angle;
}

} // namespace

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
    const double d = Signed(targetBearing - bearing);
    if (d == 0.0 || fullRate <= 0.0)
        return 0.0;
    if (brake <= 0.0)
    {
        // Turning at the full rate from the first step: the last step turns
        // only what is left, so the aircraft settles on the bearing.
        const double dt = FrameTime();
        const double exact = dt > 0.0 ? d / dt : 0.0;
        return std::clamp(exact, -fullRate, fullRate);
    }
    if (d >= brake)
        return fullRate;
    if (d <= -brake)
        return -fullRate;
    return d * fullRate / brake;
}

void EnemyAircraft::ChooseManeuverAndTarget(double now)
{
    const EnemyAircraftPropertiesResource& p = properties;
    const double t = p.decisionInterval;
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
    // 4. A decision when due: a dodge when the player points this way, else
    // a new steered maneuver.
    if (nextDecisionTime < now)
    {
        if (now > maneuverTime + t && (p.canRoll == 1 || p.canLoop == 1 || p.canInvert == 1 || p.canBank == 1) &&
            EvasiveManeuverNeeded())
            StartEvasiveManeuver();
        else
        {
            StartOtherManeuver();
            nextDecisionTime = now + Uniform(*random, t, 2.0 * t);
        }
        return;
    }
    // 5. The current maneuver's target.
    double px = 0, py = 0, pb = 0;
    PlayerState(&px, &py, &pb, nullptr, nullptr);
    switch (maneuver)
    {
    case kManeuverHuntBehind:
        targetX = px - 128.0 * Trigonometry::Sin(pb);
        targetY = py - 128.0 * Trigonometry::Cos(pb);
        targetBearing = BearingToward(targetX, targetY);
        break;
    case kManeuverHuntDirect:
        targetX = px;
        targetY = py;
        targetBearing = BearingToward(targetX, targetY);
        break;
    case kManeuverWander:
        if (wanderTime < now)
        {
            targetBearing = Uniform(*random, 0.0, kTwoPi);
            wanderTime = now + Uniform(*random, t / 4.0, t / 2.0);
        }
        break;
    case kManeuverFlee:
        if (field != nullptr && field->set)
        {
            targetX = px >= field->centreX ? field->centring.minX : field->centring.maxX;
            targetY = py >= field->centreY ? field->centring.minY : field->centring.maxY;
            targetBearing = BearingToward(targetX, targetY);
        }
        break;
    default: break;
    }
}

void EnemyAircraft::StartOtherManeuver()
{
    const EnemyAircraftPropertiesResource& p = properties;
    uint32_t candidates[5];
    uint32_t n = 0;
    candidates[n++] = kManeuverCruise;
    if (p.canHuntBehind == 1 && canHuntPlayer == 1)
        candidates[n++] = kManeuverHuntBehind;
    if (p.canHuntDirect == 1 && canHuntPlayer == 1)
        candidates[n++] = kManeuverHuntDirect;
    if (p.canWander == 1)
        candidates[n++] = kManeuverWander;
    if (p.canFlee == 1)
        candidates[n++] = kManeuverFlee;
    maneuver = candidates[enemy_acrobatics::Choose(*random, n)];
    wanderTime = Now();
}

bool EnemyAircraft::EvasiveManeuverNeeded() const
{
    double px = 0, py = 0, pb = 0;
    PlayerState(&px, &py, &pb, nullptr, nullptr);
    const double dx = x - px, dy = y - py;
    if (dx * dx + dy * dy > awarenessDistanceSquared)
        return false;
    auto wrap = [](double a) {
        a = std::fmod(a, kTwoPi);
        return a < 0.0 ? a + kTwoPi : a;
    };
    const double toAircraft = wrap(kPi / 2.0 - std::atan2(dy, dx));
    return std::fabs(Signed(toAircraft - wrap(pb))) <= kPi / 4.0;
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

void EnemyAircraft::UpdateRollingManeuver()
{
    if (enemyUnitsFrozen == 0)
        enemy_acrobatics::UpdateRolling(*this);
}

void EnemyAircraft::UpdateBankedManeuver()
{
    if (enemyUnitsFrozen == 0)
        enemy_acrobatics::UpdateBanked(*this);
}

void EnemyAircraft::UpdateLoopingManeuver()
{
    if (enemyUnitsFrozen == 0)
        enemy_acrobatics::UpdateLooping(*this);
}

void EnemyAircraft::UpdateInvertedManeuver()
{
    if (enemyUnitsFrozen == 0)
        enemy_acrobatics::UpdateInverted(*this);
}

void EnemyAircraft::SetUpEdgeAvoidanceLoopingManeuver()
{
    enemy_acrobatics::SetUpEdgeLoop(*this);
}

void EnemyAircraft::UpdateEdgeAvoidanceLoopingManeuver()
{
    if (enemyUnitsFrozen == 0)
        enemy_acrobatics::UpdateEdgeLoop(*this);
}

void EnemyAircraft::StartProgrammedManeuver(uint32_t kind)
{
    enemy_acrobatics::StartProgrammed(*this, kind);
}

double EnemyAircraft::UpdateSpecialManeuver()
{
    return enemyUnitsFrozen != 0 ? 0.0 : enemy_acrobatics::UpdateProgrammed(*this);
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
