// How an enemy helicopter decides what to fly and steers: the decisions, the
// dodge of the player with the helicopter moves (hover, slide turn,
// backtrack, quick turn) or programmed turns, the return into the field and
// the carrier run's aim.
#include <algorithm>
#include <cmath>

#include "EnemyAcrobatics.h"
#include "EnemyCarrierRuns.h"
#include "EnemyHelicopter.h"
#include "RandomNumber.h"
#include "Trigonometry.h"
#include "VideoTimer.h"

namespace {

using enemy_craft::kPi;
using enemy_craft::Uniform;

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
    return enemy_craft::TurnRateToward(enemy_craft::Signed(targetBearing - bearing), maxTurnRate, brakeAngle,
                                       FrameTime());
}

void EnemyHelicopter::ChooseManeuverAndTarget(double now)
{
    if (field != nullptr && field->set && !field->steerBack.Contains(x, y))
    {
        BeginCenteringBearingMode();
        return;
    }
    if (enemy_carrier_run::SteerRun(*this, kManeuverCarrierRun, kManeuverCruise))
        return;
    enemy_craft::DecideOrAim(*this, now, true, 1.0, 2.0);
}

void EnemyHelicopter::StartOtherManeuver()
{
    enemy_craft::StartSteeredManeuver(*this, MayHuntPlayer(effects, kCanHuntPlayer), 0, false);
}

bool EnemyHelicopter::EvasiveManeuverNeeded() const
{
    return enemy_craft::PlayerPointsAt(*this, kPi / 2.0);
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
    switch (const uint32_t chosen = candidates[enemy_craft::Choose(*random, n)])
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

// The bearing eased along the maneuver's turn; true once the turn's time is
// up (the bearing then left where the last step put it).
bool EnemyHelicopter::EaseTurn(double now)
{
    const double f = EasedTurnFraction(now);
    if (f >= 1.0)
        return true;
    bearing = maneuverHeading + maneuverTurnAngle * (1.0 - std::cos(kPi * f)) / 2.0;
    return false;
}

// The share of the maneuver's time since its phase began.
double EnemyHelicopter::PhaseShare(double now) const
{
    return (now - maneuverTime) / properties.evasiveManeuverTime;
}

void EnemyHelicopter::BlendVelocity(double now)
{
    const double f = PhaseShare(now);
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

// The speed falling off over the maneuver's time from the phase's start.
void EnemyHelicopter::SlowDown(double now)
{
    maneuverSpeed = speed * (1.0 - PhaseShare(now));
}

// The first phase of the hover, the backtrack and the quick turn: slowing
// over the maneuver's time while the nose comes up; true once it is up.
bool EnemyHelicopter::NoseUp(double now, double dt)
{
    SlowDown(now);
    return PitchUp(dt, maxPitch);
}

// The first two phases of the hover and the backtrack: the nose up (phase
// 0), then slowing on; true in the second, whose end each move tests.
bool EnemyHelicopter::SlowingOn(double now, double dt)
{
    if (maneuverPhase == 0)
    {
        if (NoseUp(now, dt))
            maneuverPhase = 1;
        return false;
    }
    SlowDown(now);
    return true;
}

// The last phase of every helicopter move: the nose back up to level, then
// cruise (`done` the phase after it).
void EnemyHelicopter::LevelOff(double dt, uint32_t done)
{
    if (PitchUp(dt, 0.0))
    {
        maneuverPhase = done;
        maneuver = kManeuverCruise;
    }
}

// The slide that ends the slide turn and the backtrack, from phase `first`:
// the nose down while the travel swings from the old heading to the new
// bearing, the swing until the maneuver's time is up, then level.
void EnemyHelicopter::SlideOut(double now, double dt, uint32_t first)
{
    switch (maneuverPhase - first)
    {
    case 0:
        if (PitchDown(dt, -maxPitch))
            maneuverPhase = first + 1;
        BlendVelocity(now);
        break;
    case 1:
        if (PhaseShare(now) <= 1.0)
            BlendVelocity(now);
        else
        {
            maneuverPhase = first + 2;
            maneuverHeading = bearing;
            maneuverTime = now;
        }
        break;
    default: LevelOff(dt, first + 3); break;
    }
}

void EnemyHelicopter::UpdateHoverManeuver()
{
    const double now = Now(), dt = FrameTime(), T = properties.evasiveManeuverTime, S = speed;
    switch (maneuverPhase)
    {
    case 0:
    case 1:
        if (SlowingOn(now, dt) && PitchDown(dt, 0.0))
        {
            maneuverPhase = 2;
            maneuverHeading = bearing;
            maneuverTime = now;
        }
        break;
    case 2:
        if (EaseTurn(now))
        {
            bearing = maneuverHeading + maneuverTurnAngle;
            maneuverPhase = 3;
            maneuverTime = now;
        }
        break;
    case 3:
        maneuverSpeed = S * (now - maneuverTime) / T;
        if (PitchDown(dt, -maxPitch))
            maneuverPhase = 4;
        break;
    default:
        maneuverSpeed = S * (now - maneuverTime) / T;
        LevelOff(dt, 5);
        break;
    }
}

void EnemyHelicopter::UpdateSlideTurnManeuver()
{
    const double now = Now(), dt = FrameTime();
    if (maneuverPhase != 0)
    {
        SlideOut(now, dt, 1);
        return;
    }
    maneuverSpeed = speed;
    if (EaseTurn(now))
    {
        maneuverPhase = 1;
        maneuverTime = now;
    }
    if (maneuverTurnTime <= 0.0)
        bearing = maneuverHeading + maneuverTurnAngle;
}

void EnemyHelicopter::UpdateBacktrackManeuver()
{
    const double now = Now(), dt = FrameTime(), T = properties.evasiveManeuverTime, S = speed;
    switch (maneuverPhase)
    {
    case 0:
    case 1:
        if (SlowingOn(now, dt) && maneuverSpeed <= 0.0)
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
        if (EaseTurn(now))
        {
            maneuverPhase = 5;
            maneuverTime = now;
            maneuverStartBearing = Reversed(maneuverStartBearing);
            maneuverSpeed = S;
        }
        break;
    default: SlideOut(now, dt, 5); break;
    }
}

void EnemyHelicopter::UpdateQuickTurnManeuver()
{
    const double now = Now(), dt = FrameTime(), T = properties.evasiveManeuverTime, S = speed;
    const double g = (now - maneuverTime) / (T / 2.0);
    switch (maneuverPhase)
    {
    case 0:
        if (NoseUp(now, dt))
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
        LevelOff(dt, 4);
        break;
    }
}

// The programmed turns are the enemy aircraft's (EnemyAcrobatics.h); a
// helicopter plans them even when it cannot turn, and then flies each leg
// as done.
void EnemyHelicopter::StartProgrammedManeuver(uint32_t legs)
{
    enemy_acrobatics::PlanProgrammed(*this, legs);
}

double EnemyHelicopter::UpdateSpecialManeuver()
{
    return enemy_acrobatics::UpdateProgrammed(*this);
}
