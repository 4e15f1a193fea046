// How an enemy helicopter decides what to fly and steers: the decisions, the
// dodge of the player with the helicopter moves (hover, slide turn,
// backtrack, quick turn) or programmed turns, the return into the field and
// the carrier run's aim.
#include <algorithm>
#include <cmath>

#include "EnemyCarrierRuns.h"
#include "EnemyHelicopter.h"
#include "RandomNumber.h"
#include "Trigonometry.h"
#include "VideoTimer.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kLegDone = 0.08726646; // 5 degrees: a programmed turn is flown

double Uniform(RandomGenerator& random, double low, double high)
{
    return low + (high - low) * random.Unit();
}

// Bit 16 of the generator's new state.
bool RandomBit(RandomGenerator& random)
{
    return (random.Crank() & 0x10000u) != 0;
}

// A uniformly chosen entry of n.
uint32_t Choose(RandomGenerator& random, uint32_t n)
{
    const uint32_t pick = static_cast<uint32_t>(n * random.Unit());
    return n == 0 ? 0 : std::min(pick, n - 1);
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

// A direction turned half round.
double Reversed(double angle)
{
    return angle >= kPi ? angle - kPi : angle + kPi;
}

bool Steered(uint32_t maneuver)
{
    return maneuver == EnemyHelicopter::kManeuverCruise ||
           (maneuver >= EnemyHelicopter::kManeuverHuntBehind && maneuver <= EnemyHelicopter::kManeuverFlee);
}

} // namespace

double EnemyHelicopter::SteeringTurnRate() const
{
    const double d = Signed(targetBearing - bearing);
    if (d == 0.0 || maxTurnRate <= 0.0)
        return 0.0;
    if (brakeAngle <= 0.0)
    {
        // Turning at the full rate from the first step: the last step turns
        // only what is left, so the helicopter settles on the bearing.
        const double dt = FrameTime();
        return std::clamp(dt > 0.0 ? d / dt : 0.0, -maxTurnRate, maxTurnRate);
    }
    if (d >= brakeAngle)
        return maxTurnRate;
    if (d <= -brakeAngle)
        return -maxTurnRate;
    return d * maxTurnRate / brakeAngle;
}

void EnemyHelicopter::ChooseManeuverAndTarget(double now)
{
    const EnemyHelicopterPropertiesResource& p = properties;
    const double t = p.decisionInterval;
    if (field != nullptr && field->set && !field->steerBack.Contains(x, y))
    {
        BeginCenteringBearingMode();
        return;
    }
    if (enemy_carrier_run::SteerRun(*this, kManeuverCarrierRun, kManeuverCruise))
        return;
    if (now > nextDecisionTime)
    {
        if (now > maneuverTime + t && EvasiveManeuverNeeded())
            StartEvasiveManeuver();
        else
        {
            StartOtherManeuver();
            nextDecisionTime = now + Uniform(*random, t, 2.0 * t);
        }
        return;
    }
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
        if (now > wanderTime)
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

void EnemyHelicopter::StartOtherManeuver()
{
    const EnemyHelicopterPropertiesResource& p = properties;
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
    maneuver = candidates[Choose(*random, n)];
    wanderTime = Now();
}

bool EnemyHelicopter::EvasiveManeuverNeeded() const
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
    const double toHelicopter = wrap(kPi / 2.0 - std::atan2(dy, dx));
    return std::fabs(Signed(toHelicopter - wrap(pb))) <= kPi / 2.0;
}

void EnemyHelicopter::StartEvasiveManeuver()
{
    const EnemyHelicopterPropertiesResource& p = properties;
    enum Candidate : uint32_t
    {
        kHover = 100,
        kSlide,
        kBack,
        kQuick
    };
    uint32_t candidates[13];
    uint32_t n = 0;
    auto twice = [&](uint32_t enabled, uint32_t kind) {
        if (enabled != 0)
            candidates[n++] = kind, candidates[n++] = kind;
    };
    twice(hoverEnabled, kHover);
    twice(slideTurnEnabled, kSlide);
    twice(backtrackEnabled, kBack);
    twice(quickTurnEnabled, kQuick);
    for (uint32_t kind = 1; kind <= EnemyHelicopterLayout::kProgrammedTurnKinds; kind++)
        if (p.canProgrammedTurns[kind - 1] == 1)
            candidates[n++] = kind;
    if (n == 0)
        return;
    switch (const uint32_t chosen = candidates[Choose(*random, n)])
    {
    case kHover: StartHoverManeuver(); break;
    case kSlide: StartSlideTurnManeuver(); break;
    case kBack: StartBacktrackManeuver(); break;
    case kQuick: StartQuickTurnManeuver(); break;
    default: StartProgrammedManeuver(chosen); break;
    }
}

bool EnemyHelicopter::BeginHelicopterManeuver(uint32_t newManeuver, uint32_t enabled, double a)
{
    const double now = Now();
    if (!Steered(maneuver) || enabled == 0 || !(now > maneuverTime + properties.decisionInterval) ||
        mode != kHelicopterFlying)
        return false;
    maneuver = newManeuver;
    turnRate = 0;
    pitch = 0;
    altitude = startAltitude;
    maneuverPhase = 0;
    maneuverStartBearing = maneuverHeading = bearing;
    maneuverSpeed = speed;
    maneuverTime = now;
    maneuverTurnTime = turnAcceleration > 0.0 ? 2.0 * std::sqrt(a / turnAcceleration) : 0.0;
    const uint32_t k = std::min(static_cast<uint32_t>(2.0 * random->Unit()), 1u);
    maneuverTurnAngle = a * (2.0 * k - 1.0);
    return true;
}

void EnemyHelicopter::StartHoverManeuver()
{
    BeginHelicopterManeuver(kManeuverHover, hoverEnabled, Uniform(*random, kPi / 4.0, kPi));
}

void EnemyHelicopter::StartSlideTurnManeuver()
{
    BeginHelicopterManeuver(kManeuverSlideTurn, slideTurnEnabled, Uniform(*random, kPi / 4.0, kPi));
}

void EnemyHelicopter::StartBacktrackManeuver()
{
    BeginHelicopterManeuver(kManeuverBacktrack, backtrackEnabled, Uniform(*random, 0.0, kPi / 2.0));
}

void EnemyHelicopter::StartQuickTurnManeuver()
{
    BeginHelicopterManeuver(kManeuverQuickTurn, quickTurnEnabled, kPi);
}

// The elapsed share of the eased turn; a turn without a time (no turn
// acceleration) is done at once.
double EnemyHelicopter::EasedTurnFraction(double now) const
{
    return maneuverTurnTime > 0.0 ? (now - maneuverTime) / maneuverTurnTime : 1.0;
}

void EnemyHelicopter::BlendVelocity(double now)
{
    const double T = properties.evasiveManeuverTime;
    const double f = (now - maneuverTime) / T;
    oldVelocityX = speed * std::sin(maneuverStartBearing);
    oldVelocityY = speed * std::cos(maneuverStartBearing);
    newVelocityX = speed * bearingSin;
    newVelocityY = speed * bearingCos;
    const double vx = (1.0 - f) * oldVelocityX + f * newVelocityX;
    const double vy = (1.0 - f) * oldVelocityY + f * newVelocityY;
    maneuverHeading = kPi / 2.0 - std::atan2(vy, vx);
    maneuverSpeed = std::hypot(vx, vy);
}

// One step of a pitch ramp up toward `limit`; true once there (clamped).
bool EnemyHelicopter::PitchUp(double dt, double limit)
{
    pitch += dt * maxPitch / (properties.evasiveManeuverTime / 2.0);
    if (pitch >= limit)
    {
        pitch = limit;
        return true;
    }
    return false;
}

bool EnemyHelicopter::PitchDown(double dt, double limit)
{
    pitch -= dt * maxPitch / (properties.evasiveManeuverTime / 2.0);
    if (pitch <= limit)
    {
        pitch = limit;
        return true;
    }
    return false;
}

void EnemyHelicopter::UpdateHoverManeuver()
{
    if (enemyUnitsFrozen != 0)
        return;
    const double now = Now(), dt = FrameTime(), T = properties.evasiveManeuverTime, S = speed;
    switch (maneuverPhase)
    {
    case 0:
        maneuverSpeed = S * (1.0 - (now - maneuverTime) / T);
        if (PitchUp(dt, maxPitch))
            maneuverPhase = 1;
        break;
    case 1:
        maneuverSpeed = S * (1.0 - (now - maneuverTime) / T);
        if (PitchDown(dt, 0.0))
        {
            maneuverPhase = 2;
            maneuverHeading = bearing;
            maneuverTime = now;
        }
        break;
    case 2:
    {
        const double f = EasedTurnFraction(now);
        if (f >= 1.0)
        {
            bearing = maneuverHeading + maneuverTurnAngle;
            maneuverPhase = 3;
            maneuverTime = now;
        }
        else
            bearing = maneuverHeading + maneuverTurnAngle * (1.0 - std::cos(kPi * f)) / 2.0;
        break;
    }
    case 3:
        maneuverSpeed = S * (now - maneuverTime) / T;
        if (PitchDown(dt, -maxPitch))
            maneuverPhase = 4;
        break;
    default:
        maneuverSpeed = S * (now - maneuverTime) / T;
        if (PitchUp(dt, 0.0))
        {
            maneuverPhase = 5;
            maneuver = kManeuverCruise;
        }
        break;
    }
}

void EnemyHelicopter::UpdateSlideTurnManeuver()
{
    if (enemyUnitsFrozen != 0)
        return;
    const double now = Now(), dt = FrameTime(), T = properties.evasiveManeuverTime;
    switch (maneuverPhase)
    {
    case 0:
    {
        const double f = EasedTurnFraction(now);
        maneuverSpeed = speed;
        if (f >= 1.0)
        {
            maneuverPhase = 1;
            maneuverTime = now;
        }
        else
            bearing = maneuverHeading + maneuverTurnAngle * (1.0 - std::cos(kPi * f)) / 2.0;
        if (maneuverTurnTime <= 0.0)
            bearing = maneuverHeading + maneuverTurnAngle;
        break;
    }
    case 1:
        if (PitchDown(dt, -maxPitch))
            maneuverPhase = 2;
        BlendVelocity(now);
        break;
    case 2:
        if ((now - maneuverTime) / T <= 1.0)
            BlendVelocity(now);
        else
        {
            maneuverPhase = 3;
            maneuverHeading = bearing;
            maneuverTime = now;
        }
        break;
    default:
        if (PitchUp(dt, 0.0))
        {
            maneuverPhase = 4;
            maneuver = kManeuverCruise;
        }
        break;
    }
}

void EnemyHelicopter::UpdateBacktrackManeuver()
{
    if (enemyUnitsFrozen != 0)
        return;
    const double now = Now(), dt = FrameTime(), T = properties.evasiveManeuverTime, S = speed;
    switch (maneuverPhase)
    {
    case 0:
        maneuverSpeed = S * (1.0 - (now - maneuverTime) / T);
        if (PitchUp(dt, maxPitch))
            maneuverPhase = 1;
        break;
    case 1:
        maneuverSpeed = S * (1.0 - (now - maneuverTime) / T);
        if (maneuverSpeed <= 0.0)
        {
            maneuverPhase = 2;
            pitch = maxPitch;
            maneuverSpeed = 0;
            maneuverTime = now;
        }
        break;
    case 2:
        maneuverSpeed = -S * (now - maneuverTime) / T;
        if (maneuverSpeed < -S / 2.0)
        {
            maneuverPhase = 3;
            pitch = maxPitch;
            maneuverSpeed = -S / 2.0;
        }
        break;
    case 3:
        maneuverSpeed = -S * (now - maneuverTime) / T;
        if (PitchDown(dt, 0.0))
        {
            maneuverPhase = 4;
            maneuverTime = now;
        }
        break;
    case 4:
    {
        const double f = EasedTurnFraction(now);
        if (f >= 1.0)
        {
            maneuverPhase = 5;
            maneuverTime = now;
            maneuverStartBearing = Reversed(maneuverStartBearing);
            maneuverSpeed = S;
        }
        else
            bearing = maneuverHeading + maneuverTurnAngle * (1.0 - std::cos(kPi * f)) / 2.0;
        break;
    }
    case 5:
        if (PitchDown(dt, -maxPitch))
            maneuverPhase = 6;
        BlendVelocity(now);
        break;
    case 6:
        if ((now - maneuverTime) / T <= 1.0)
            BlendVelocity(now);
        else
        {
            maneuverPhase = 7;
            maneuverHeading = bearing;
            maneuverTime = now;
        }
        break;
    default:
        if (PitchUp(dt, 0.0))
        {
            maneuverPhase = 8;
            maneuver = kManeuverCruise;
        }
        break;
    }
}

void EnemyHelicopter::UpdateQuickTurnManeuver()
{
    if (enemyUnitsFrozen != 0)
        return;
    const double now = Now(), dt = FrameTime(), T = properties.evasiveManeuverTime, S = speed;
    const double g = (now - maneuverTime) / (T / 2.0);
    switch (maneuverPhase)
    {
    case 0:
        maneuverSpeed = S * (1.0 - (now - maneuverTime) / T);
        if (PitchUp(dt, maxPitch))
        {
            maneuverPhase = 1;
            maneuverTime = now;
        }
        break;
    case 1:
        if (g >= 1.0)
        {
            maneuverPhase = 2;
            pitch = 0;
            bearing = maneuverHeading + maneuverTurnAngle / 2.0;
            maneuverSpeed = 0;
            maneuverHeading = Reversed(maneuverHeading);
            maneuverTime = now;
        }
        else
        {
            pitch = (1.0 - g) * maxPitch;
            maneuverSpeed = (1.0 - g) * S / 2.0;
            bearing = maneuverHeading + g * maneuverTurnAngle / 2.0;
        }
        break;
    case 2:
    {
        const double h = std::min(g, 1.0);
        pitch = -h * maxPitch;
        maneuverSpeed = h * S / 2.0;
        bearing = maneuverHeading - (1.0 - h) * maneuverTurnAngle / 2.0;
        if (g >= 1.0)
        {
            maneuverPhase = 3;
            maneuverTime = now;
        }
        break;
    }
    default:
        maneuverSpeed = S * (0.5 + 0.5 * (now - maneuverTime) / T);
        if (PitchUp(dt, 0.0))
        {
            maneuverPhase = 4;
            maneuver = kManeuverCruise;
        }
        break;
    }
}

void EnemyHelicopter::StartProgrammedManeuver(uint32_t legs)
{
    programmedLeg = 0;
    uint32_t turns = 1;
    if (legs <= 1)
        maneuver = kManeuverTurns1to2, turns = 1;
    else if (legs == 2)
        maneuver = kManeuverTurns1to2, turns = 2;
    else if (legs == 3)
        maneuver = kManeuverTurns3to4, turns = RandomBit(*random) ? 4 : 3;
    else if (legs == 4)
        maneuver = kManeuverTurns5to6, turns = RandomBit(*random) ? 6 : 5;
    else
        maneuver = kManeuverTurns7to8, turns = RandomBit(*random) ? 8 : 7;
    programmedLegCount = turns;
    double sign = RandomBit(*random) ? -1.0 : 1.0;
    for (uint32_t i = 0; i < turns; i++)
    {
        programmedTurns[i] = sign * Choose(*random, 9) * kPi / 4.0;
        sign = -sign;
    }
    targetBearing = bearing + programmedTurns[0];
}

double EnemyHelicopter::UpdateSpecialManeuver()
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
