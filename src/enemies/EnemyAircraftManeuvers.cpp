// How an enemy aircraft decides what to fly and steers: the decisions, the
// dodge of the player, the acrobatic maneuvers, the programmed turns, the
// return into the field, the edge loop, the carrier run's aim and the image
// for the attitude.
#include <algorithm>
#include <cmath>

#include "AircraftImageChoice.h"
#include "EnemyAircraft.h"
#include "RandomNumber.h"
#include "Trigonometry.h"
#include "VideoTimer.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kLegDone = 0.08726646; // 5 degrees: a programmed turn is flown

double Uniform(double low, double high)
{
    return low + (high - low) * RandomNumber::Unit();
}

// Bit 16 of the generator's new state.
bool RandomBit()
{
    return (RandomNumber::Crank() & 0x10000u) != 0;
}

// A uniformly chosen entry of n.
uint32_t Choose(uint32_t n)
{
    const uint16_t pick = static_cast<uint16_t>(static_cast<uint32_t>(n * RandomNumber::Unit()));
    return n == 0 ? 0 : pick % n;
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

// Degrees an acrobatic angle moves in one step at 180 degrees per `halfTime`;
// a half-time of 0 (or less) is instant: the whole of any phase in one step.
double AngleStep(double dt, double halfTime)
{
    return halfTime > 0.0 ? dt * 180.0 / halfTime : 360.0;
}

} // namespace

double EnemyAircraft::SteeringTurnRate() const
{
    const double d = Signed(targetBearing - bearing);
    if (d == 0.0 || maxTurnRate <= 0.0)
        return 0.0;
    if (brakeAngle <= 0.0)
    {
        // Turning at the full rate from the first step: the last step turns
        // only what is left, so the aircraft settles on the bearing.
        const double dt = FrameTime();
        const double exact = dt > 0.0 ? d / dt : 0.0;
        return std::clamp(exact, -maxTurnRate, maxTurnRate);
    }
    if (d >= brakeAngle)
        return maxTurnRate;
    if (d <= -brakeAngle)
        return -maxTurnRate;
    return d * maxTurnRate / brakeAngle;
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
    auto aimAtCarrier = [&] {
        if (carrierX == nullptr || carrierY == nullptr)
            return;
        targetX = *carrierX + carrierAimOffsetX;
        targetY = *carrierY + carrierAimOffsetY;
        targetBearing = BearingToward(targetX, targetY);
    };
    if (carrierRunActive == 1 && maneuver != kManeuverCarrierRun)
    {
        maneuver = kManeuverCarrierRun;
        FindNewCarrierAimPoint();
        aimAtCarrier();
    }
    else if (maneuver == kManeuverCarrierRun)
    {
        aimAtCarrier();
        if (carrierPresent == nullptr || !*carrierPresent)
        {
            carrierRunActive = 0;
            carrierRunsEnabled = 0;
            maneuver = kManeuverCruise;
        }
    }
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
            nextDecisionTime = now + Uniform(t, 2.0 * t);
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
            targetBearing = Uniform(0.0, kTwoPi);
            wanderTime = now + Uniform(t / 4.0, t / 2.0);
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
    maneuver = candidates[Choose(n)];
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

void EnemyAircraft::StartEvasiveManeuver()
{
    const EnemyAircraftPropertiesResource& p = properties;
    enum Candidate : uint32_t
    {
        kRoll = 100,
        kLoop,
        kInvert,
        kBank
    };
    uint32_t candidates[9];
    uint32_t n = 0;
    if (p.canRoll == 1)
        candidates[n++] = kRoll;
    if (p.canLoop == 1)
        candidates[n++] = kLoop;
    if (p.canInvert == 1)
        candidates[n++] = kInvert;
    if (p.canBank == 1)
        candidates[n++] = kBank;
    for (uint32_t kind = 1; kind <= EnemyAircraftLayout::kProgrammedTurnKinds; kind++)
        if (p.canProgrammedTurns[kind - 1] == 1)
            candidates[n++] = kind;
    if (n == 0)
        return;
    switch (const uint32_t chosen = candidates[Choose(n)])
    {
    case kRoll: StartRollManeuver(); break;
    case kLoop: StartLoopManeuver(); break;
    case kInvert: StartInvertedManeuver(); break;
    case kBank: StartBankManeuver(); break;
    default: StartProgrammedManeuver(chosen); break;
    }
}

namespace {

bool AcrobaticsAllowed(const EnemyAircraft& a, uint32_t flag)
{
    const bool steered = a.maneuver == EnemyAircraft::kManeuverCruise ||
                         (a.maneuver >= EnemyAircraft::kManeuverHuntBehind && a.maneuver <= EnemyAircraft::kManeuverFlee);
    return steered && flag != 0 && a.mode == EnemyAircraft::kAircraftFlying &&
           a.maneuverTime + a.properties.decisionInterval < (a.videoTimer != nullptr ? a.videoTimer->clock : 0.0);
}

} // namespace

void EnemyAircraft::StartRollManeuver()
{
    if (!AcrobaticsAllowed(*this, properties.canRoll))
        return;
    BeginAcrobatics(RandomBit() ? kManeuverRollPositive : kManeuverRollNegative, properties.hasRollSound, properties.rollSoundIndex);
}

void EnemyAircraft::StartBankManeuver()
{
    if (!AcrobaticsAllowed(*this, properties.canBank))
        return;
    BeginAcrobatics(RandomBit() ? kManeuverBankPositive : kManeuverBankNegative, properties.hasRollSound, properties.rollSoundIndex);
}

void EnemyAircraft::StartInvertedManeuver()
{
    if (!AcrobaticsAllowed(*this, properties.canInvert))
        return;
    BeginAcrobatics(RandomBit() ? kManeuverInvertedPositive : kManeuverInvertedNegative, properties.hasLoopSound, properties.loopSoundIndex);
}

void EnemyAircraft::StartLoopManeuver()
{
    if (!AcrobaticsAllowed(*this, properties.canLoop))
        return;
    BeginAcrobatics(kManeuverLoop, properties.hasLoopSound, properties.loopSoundIndex);
}

void EnemyAircraft::BeginAcrobatics(uint32_t newManeuver, uint32_t hasSound, uint32_t soundIndex)
{
    maneuver = newManeuver;
    turnRate = loop = 0;
    altitude = startAltitude;
    maneuverPhase = 0;
    maneuverTime = Now();
    PlaySoundHere(hasSound, soundIndex, false);
}

void EnemyAircraft::LiftBy(double degrees)
{
    altitude = startAltitude * (1.5 - 0.5 * std::cos(degrees * kPi / 180.0));
}

// Levels the wings at the bank rate (at once without one); true once level.
bool EnemyAircraft::LevelWings(double dt, double now)
{
    if (bankRate > 0.0 && roll != 0.0)
    {
        if (roll < 0.0)
            roll = std::min(roll + dt * bankRate, 0.0);
        else
            roll = std::max(roll - dt * bankRate, 0.0);
    }
    else
        roll = 0.0;
    if (roll != 0.0)
        return false;
    maneuverPhase = 1;
    maneuverTime = now;
    return true;
}

// Raises the loop angle toward `limit`; true when it got there.
bool EnemyAircraft::RaiseLoop(double dt, double halfTime, double limit, double now)
{
    loop += AngleStep(dt, halfTime);
    if (loop < limit)
        return false;
    loop = limit;
    maneuverTime = now;
    return true;
}

void EnemyAircraft::UpdateRollingManeuver()
{
    if (enemyUnitsFrozen != 0)
        return;
    const double dt = FrameTime(), now = Now();
    const double direction = maneuver == kManeuverRollNegative ? -1.0 : 1.0;
    const double step = AngleStep(dt, properties.rollHalfTime);
    switch (maneuverPhase)
    {
    case 0:
        roll += direction * step;
        if (direction * roll >= 180.0)
        {
            roll = -direction * 180.0;
            maneuverPhase = 1;
            maneuverTime = now;
        }
        LiftBy(roll);
        break;
    case 1:
        if (now >= maneuverTime + properties.rollPauseTime)
        {
            maneuverPhase = 2;
            maneuverTime = now;
        }
        break;
    case 2:
        roll += direction * step;
        if (direction * roll >= 0.0)
        {
            roll = 0;
            maneuverPhase = 3;
            maneuver = kManeuverCruise;
            maneuverTime = now;
        }
        LiftBy(roll);
        break;
    default: break;
    }
}

void EnemyAircraft::UpdateBankedManeuver()
{
    if (enemyUnitsFrozen != 0)
        return;
    const double dt = FrameTime(), now = Now();
    const double direction = maneuver == kManeuverBankNegative ? -1.0 : 1.0;
    const double step = AngleStep(dt, properties.bankHalfTime);
    switch (maneuverPhase)
    {
    case 0:
        roll += direction * step;
        if (direction * roll >= 90.0)
        {
            maneuverPhase = 1;
            maneuverTime = now;
        }
        LiftBy(roll);
        break;
    case 1:
        if (now >= maneuverTime + properties.bankPauseTime)
        {
            maneuverPhase = 2;
            maneuverTime = now;
        }
        break;
    case 2:
        roll -= direction * step;
        if (direction * roll <= 0.0)
        {
            roll = 0;
            maneuverPhase = 3;
            maneuver = kManeuverCruise;
            maneuverTime = now;
        }
        LiftBy(roll);
        break;
    default: break;
    }
}

void EnemyAircraft::UpdateLoopingManeuver()
{
    if (enemyUnitsFrozen != 0)
        return;
    const double dt = FrameTime(), now = Now();
    const double half = properties.loopHalfTime;
    switch (maneuverPhase)
    {
    case 0: LevelWings(dt, now); break;
    case 1:
        if (RaiseLoop(dt, half, 180.0, now))
            maneuverPhase = 2;
        LiftBy(loop);
        break;
    case 2:
        if (now >= maneuverTime + properties.loopPauseTime)
        {
            maneuverPhase = 3;
            maneuverTime = now;
        }
        break;
    case 3:
        if (RaiseLoop(dt, half, 360.0, now))
        {
            loop = 0;
            maneuverPhase = 4;
            maneuver = kManeuverCruise;
        }
        LiftBy(loop);
        break;
    default: break;
    }
}

void EnemyAircraft::UpdateInvertedPhases(double dt, double now, double halfTime, bool alwaysRollFromNegative)
{
    // The roll-out comes from -180 up to 0 for maneuver 10 and the edge loop,
    // from +180 down to 0 for maneuver 9.
    const bool negative = alwaysRollFromNegative || maneuver == kManeuverInvertedPositive;
    switch (maneuverPhase)
    {
    case 0: LevelWings(dt, now); break;
    case 1:
        if (RaiseLoop(dt, halfTime, 180.0, now))
            maneuverPhase = 2;
        LiftBy(loop);
        break;
    case 2:
        if (now >= maneuverTime + properties.invertPauseTime)
        {
            maneuverPhase = 3;
            roll = negative ? -180.0 : 180.0;
            loop = 0;
            bearing = bearing < kPi ? bearing + kPi : bearing - kPi;
            maneuverTime = now;
        }
        break;
    case 3:
    {
        const double step = AngleStep(dt, halfTime);
        roll += negative ? step : -step;
        if (negative ? roll >= 0.0 : roll <= 0.0)
        {
            roll = 0;
            maneuverPhase = 4;
            maneuver = kManeuverCruise;
            maneuverTime = now;
        }
        LiftBy(roll);
        break;
    }
    default: break;
    }
}

void EnemyAircraft::UpdateInvertedManeuver()
{
    if (enemyUnitsFrozen != 0)
        return;
    UpdateInvertedPhases(FrameTime(), Now(), properties.invertHalfTime, false);
}

void EnemyAircraft::SetUpEdgeAvoidanceLoopingManeuver()
{
    if (mode != kAircraftFlying || properties.canInvert == 0 || field == nullptr)
        return;
    const double now = Now();
    const double distances[4] = {x - field->minX, field->maxX - x, y - field->minY, field->maxY - y};
    const double exits[4] = {-kPi / 2.0, kPi / 2.0, kPi, 0.0};
    double best = 1e9;
    edgeExitBearing = 0;
    for (int i = 0; i < 4; i++)
        if (distances[i] < best)
        {
            best = distances[i];
            edgeExitBearing = exits[i];
        }
    edgeTurnAngle = Signed(std::remainder(edgeExitBearing - bearing, kTwoPi));
    edgeTurnTime = properties.loopHalfTime;
    // Without a loop time the turn to the edge is made at once.
    edgeTurnRate = edgeTurnTime > 0.0 ? edgeTurnAngle / edgeTurnTime : 0.0;
    if (edgeTurnTime <= 0.0)
        bearing = std::fmod(bearing + edgeTurnAngle + kTwoPi, kTwoPi);
    maneuver = kManeuverEdgeLoop;
    turnRate = 0;
    altitude = startAltitude;
    loop = 0;
    edgeTurnEnd = now + edgeTurnTime;
    maneuverPhase = 0;
    maneuverTime = now;
    PlaySoundHere(properties.hasLoopSound, properties.loopSoundIndex, false);
}

void EnemyAircraft::UpdateEdgeAvoidanceLoopingManeuver()
{
    if (enemyUnitsFrozen != 0)
        return;
    const double dt = FrameTime(), now = Now();
    if (now < edgeTurnEnd)
        bearing += dt * edgeTurnRate;
    UpdateInvertedPhases(dt, now, properties.loopHalfTime, true);
}

void EnemyAircraft::StartProgrammedManeuver(uint32_t kind)
{
    // The maneuver is made of turns only: an aircraft that cannot turn flies none.
    if (maxTurnRate <= 0.0)
        return;
    programmedLeg = 0;
    uint32_t turns = 1;
    if (kind <= 1)
        maneuver = kManeuverTurns1to2, turns = 1;
    else if (kind == 2)
        maneuver = kManeuverTurns1to2, turns = 2;
    else if (kind == 3)
        maneuver = kManeuverTurns3to4, turns = RandomBit() ? 4 : 3;
    else if (kind == 4)
        maneuver = kManeuverTurns5to6, turns = RandomBit() ? 6 : 5;
    else
        maneuver = kManeuverTurns7to8, turns = RandomBit() ? 8 : 7;
    programmedLegCount = turns;
    double sign = RandomBit() ? -1.0 : 1.0;
    for (uint32_t i = 0; i < turns; i++)
    {
        const uint32_t k = Choose(9);
        programmedTurns[i] = sign * k * kPi / 4.0;
        sign = -sign;
    }
    targetBearing = bearing + programmedTurns[0];
}

double EnemyAircraft::UpdateSpecialManeuver()
{
    if (enemyUnitsFrozen != 0)
        return 0.0;
    const double d = targetBearing - bearing;
    // A braking angle below the 5 degrees that end a turn could never reach
    // the end test between full-rate steps: the end test comes first then.
    const double fullRateFrom = std::max(brakeAngle, kLegDone);
    if (d >= fullRateFrom && maxTurnRate > 0.0)
        return maxTurnRate;
    if (d <= -fullRateFrom && maxTurnRate > 0.0)
        return -maxTurnRate;
    if (std::fabs(d) <= kLegDone || maxTurnRate <= 0.0)
    {
        programmedLeg++;
        if (programmedLeg < programmedLegCount && programmedLeg < 8)
            targetBearing = bearing + programmedTurns[programmedLeg];
        else
        {
            targetBearing = 0;
            maneuver = kManeuverCruise;
        }
        return 0.0;
    }
    return d * maxTurnRate / brakeAngle;
}

void EnemyAircraft::BeginCenteringBearingMode()
{
    maneuver = kManeuverReentry;
    if (field != nullptr)
    {
        targetX = Uniform(field->centring.minX, field->centring.maxX);
        targetY = Uniform(field->centring.minY, field->centring.maxY);
    }
    centringTargetX = targetX;
    centringTargetY = targetY;
    targetBearing = BearingToward(targetX, targetY);
}

void EnemyAircraft::FindNewCarrierAimPoint()
{
    const double a = Uniform(carrierAimXMin, carrierAimXMax);
    const double b = Uniform(carrierAimYMin, carrierAimYMax);
    const double heading = carrierBearing != nullptr ? *carrierBearing : 0.0;
    const double c = std::cos(heading), s = std::sin(heading);
    carrierAimOffsetX = a * c + b * s;
    carrierAimOffsetY = b * c - a * s;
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
