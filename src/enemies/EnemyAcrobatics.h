// The maneuvers the enemy aircraft and the rogues fly alike, member for
// member: the evasive choice, the roll, bank, loop and inverted maneuvers,
// the edge-avoidance loop and the programmed turns. Each class numbers the
// maneuvers it shares in one order from a first number of its own
// (`AcrobaticManeuvers`, EnemyCraft.h), numbers its others itself, and says which of its
// maneuvers an acrobatic one may interrupt (`Interruptible`) and which mode
// is flight (`kFlyingMode`); the rest it shares by name (its record's
// times, pauses, flags and sounds, its attitude and its clocks).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "EnemyCraftSteps.h"
#include "RandomNumber.h"
#include "Trigonometry.h"

// The attitude and the maneuvers' own state of a craft that rolls and
// loops (the enemy aircraft and the rogue): the loop angle in degrees with
// its cosine, the widest bank and the angle steps of the roll and loop
// frames, the bank rate of the roll-out, and the edge loop's turn.
struct EnemyAcrobatState
{
    double loop = 0, loopCos = 1;
    double maxBank = 0;
    double rollStep = 0, rollHalfStep = 0, loopStep = 0, loopHalfStep = 0;
    double bankRate = 0;
    double edgeExitBearing = 0, edgeTurnAngle = 0, edgeTurnRate = 0, edgeTurnTime = 0, edgeTurnEnd = 0;
};

namespace enemy_acrobatics {

using enemy_craft::kPi;
using enemy_craft::kTwoPi;
constexpr double kLegDone = 0.08726646; // 5 degrees: a programmed turn is flown
constexpr uint32_t kProgrammedTurnKinds = 5;

using enemy_craft::Choose;
using enemy_craft::Signed;

// Bit 16 of the generator's new state.
inline bool RandomBit(RandomGenerator& random)
{
    return (random.Crank() & 0x10000u) != 0;
}

// Degrees an acrobatic angle moves in one step at 180 degrees per `halfTime`;
// a half-time of 0 (or less) is instant: the whole of any phase in one step.
inline double AngleStep(double dt, double halfTime)
{
    return halfTime > 0.0 ? dt * 180.0 / halfTime : 360.0;
}

// The angle steps of the record's roll and loop frames, and the widest bank.
template <class C, class R>
void TakeFrameSteps(C& c, const R& p)
{
    if (p.hasRollingImage == 1)
    {
        const double rest = p.hasFullRollImage == 1 ? p.fullRollFrameCount : 16.0;
        c.rollStep = 360.0 / (p.rollingFrameCount + 1.0 + rest);
    }
    else
        c.rollStep = 0;
    c.rollHalfStep = c.rollStep / 2.0;
    c.loopStep = p.hasLoopingImage == 1 ? 360.0 / (p.loopingFrameCount + 1.0) : 0.0;
    c.loopHalfStep = c.loopStep / 2.0;
    c.maxBank = (p.rollingFrameCount + 1.0) * c.rollHalfStep;
}

// The rate the wings level at in a roll-out: the widest bank over the time
// a full turn rate takes to build up.
template <class C, class R>
void TakeBankRate(C& c, const R& p)
{
    c.bankRate = p.hasRollingImage == 1 && c.maxTurnRate > 0.0 ? c.maxBank * c.turnAcceleration / c.maxTurnRate : 0.0;
}

// The roll's and the loop's cosines from the tables.
template <class C>
void TakeAttitude(C& c)
{
    c.rollCos = Trigonometry::Cos(c.roll * kPi / 180.0);
    c.loopCos = Trigonometry::Cos(c.loop * kPi / 180.0);
}

template <class C>
bool Allowed(const C& c, uint32_t flag)
{
    return C::Interruptible(c.maneuver) && flag != 0 && c.mode == C::kFlyingMode &&
           c.maneuverTime + c.properties.decisionInterval < c.Now();
}

// Enters an acrobatic maneuver from level flight at the start altitude, with its sound.
template <class C>
void Begin(C& c, uint32_t maneuver, uint32_t hasSound, uint32_t soundIndex)
{
    c.maneuver = maneuver;
    c.turnRate = c.loop = 0;
    c.altitude = c.startAltitude;
    c.maneuverPhase = 0;
    c.maneuverTime = c.Now();
    c.PlaySoundHere(hasSound, soundIndex, false);
}

template <class C>
void StartRoll(C& c)
{
    if (Allowed(c, c.properties.canRoll))
        Begin(c, RandomBit(*c.random) ? C::kManeuverRollPositive : C::kManeuverRollNegative, c.properties.hasRollSound,
              c.properties.rollSoundIndex);
}

template <class C>
void StartBank(C& c)
{
    if (Allowed(c, c.properties.canBank))
        Begin(c, RandomBit(*c.random) ? C::kManeuverBankPositive : C::kManeuverBankNegative, c.properties.hasRollSound,
              c.properties.rollSoundIndex);
}

template <class C>
void StartInverted(C& c)
{
    if (Allowed(c, c.properties.canInvert))
        Begin(c, RandomBit(*c.random) ? C::kManeuverInvertedPositive : C::kManeuverInvertedNegative,
              c.properties.hasLoopSound, c.properties.loopSoundIndex);
}

template <class C>
void StartLoop(C& c)
{
    if (Allowed(c, c.properties.canLoop))
        Begin(c, C::kManeuverLoop, c.properties.hasLoopSound, c.properties.loopSoundIndex);
}

// The legs of a programmed turn of `kind` (1 to 5: one, two, three or four,
// five or six, seven or eight turns), each a random number of eighths of a
// turn, alternately left and right.
template <class C>
void PlanProgrammed(C& c, uint32_t kind)
{
    c.programmedLeg = 0;
    uint32_t turns = 1;
    if (kind <= 1)
        c.maneuver = C::kManeuverTurns1to2, turns = 1;
    else if (kind == 2)
        c.maneuver = C::kManeuverTurns1to2, turns = 2;
    else if (kind == 3)
        c.maneuver = C::kManeuverTurns3to4, turns = RandomBit(*c.random) ? 4 : 3;
    else if (kind == 4)
        c.maneuver = C::kManeuverTurns5to6, turns = RandomBit(*c.random) ? 6 : 5;
    else
        c.maneuver = C::kManeuverTurns7to8, turns = RandomBit(*c.random) ? 8 : 7;
    c.programmedLegCount = turns;
    double sign = RandomBit(*c.random) ? -1.0 : 1.0;
    for (uint32_t i = 0; i < turns; i++)
    {
        const uint32_t k = Choose(*c.random, 9);
        c.programmedTurns[i] = sign * k * kPi / 4.0;
        sign = -sign;
    }
    c.targetBearing = c.bearing + c.programmedTurns[0];
}

template <class C>
void StartProgrammed(C& c, uint32_t kind)
{
    // The maneuver is made of turns only: a craft that cannot turn flies none.
    if (c.maxTurnRate <= 0.0)
        return;
    PlanProgrammed(c, kind);
}

// The candidates in record order, one chosen uniformly.
template <class C>
void StartEvasive(C& c)
{
    const auto& p = c.properties;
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
    for (uint32_t kind = 1; kind <= kProgrammedTurnKinds; kind++)
        if (p.canProgrammedTurns[kind - 1] == 1)
            candidates[n++] = kind;
    if (n == 0)
        return;
    switch (const uint32_t chosen = candidates[Choose(*c.random, n)])
    {
    case kRoll: StartRoll(c); break;
    case kLoop: StartLoop(c); break;
    case kInvert: StartInverted(c); break;
    case kBank: StartBank(c); break;
    default: StartProgrammed(c, chosen); break;
    }
}

template <class C>
void LiftBy(C& c, double degrees)
{
    c.altitude = c.startAltitude * (1.5 - 0.5 * std::cos(degrees * kPi / 180.0));
}

// Levels the wings at the bank rate (at once without one); true once level.
template <class C>
bool LevelWings(C& c, double dt, double now)
{
    if (c.bankRate > 0.0 && c.roll != 0.0)
    {
        if (c.roll < 0.0)
            c.roll = std::min(c.roll + dt * c.bankRate, 0.0);
        else
            c.roll = std::max(c.roll - dt * c.bankRate, 0.0);
    }
    else
        c.roll = 0.0;
    if (c.roll != 0.0)
        return false;
    c.maneuverPhase = 1;
    c.maneuverTime = now;
    return true;
}

// Raises the loop angle toward `limit`; true when it got there.
template <class C>
bool RaiseLoop(C& c, double dt, double halfTime, double limit, double now)
{
    c.loop += AngleStep(dt, halfTime);
    if (c.loop < limit)
        return false;
    c.loop = limit;
    c.maneuverTime = now;
    return true;
}

// A pause of `pause` seconds from the phase's start, then phase `next`.
template <class C>
void PauseThen(C& c, double now, double pause, uint32_t next)
{
    if (now >= c.maneuverTime + pause)
    {
        c.maneuverPhase = next;
        c.maneuverTime = now;
    }
}

// The maneuver flown: its last phase `phase`, then cruise.
template <class C>
void Finish(C& c, uint32_t phase, double now)
{
    c.maneuverPhase = phase;
    c.maneuver = C::kManeuverCruise;
    c.maneuverTime = now;
}

// The wings rolled back toward level by a step in the sense of `back` (1
// or -1); the maneuver flown, as phase `done`, once they are level.
template <class C>
void RollLevel(C& c, double back, double step, uint32_t done, double now)
{
    c.roll += back * step;
    if (back * c.roll >= 0.0)
    {
        c.roll = 0;
        Finish(c, done, now);
    }
    LiftBy(c, c.roll);
}

// The roll and the bank: the wings turn toward `direction` up to `out`
// degrees (the roll goes over to the far side at 180), hold for `pause`,
// and come back level, on through the far side for the roll, back the way
// they came for the bank.
template <class C>
void UpdateRollPhases(C& c, double direction, double halfTime, double pause, double out, bool over)
{
    const double dt = c.FrameTime(), now = c.Now();
    const double step = AngleStep(dt, halfTime);
    const double back = over ? direction : -direction;
    switch (c.maneuverPhase)
    {
    case 0:
        c.roll += direction * step;
        if (direction * c.roll >= out)
        {
            if (over)
                c.roll = -direction * 180.0;
            c.maneuverPhase = 1;
            c.maneuverTime = now;
        }
        LiftBy(c, c.roll);
        break;
    case 1: PauseThen(c, now, pause, 2); break;
    case 2: RollLevel(c, back, step, 3, now); break;
    default: break;
    }
}

template <class C>
void UpdateRolling(C& c)
{
    UpdateRollPhases(c, c.maneuver == C::kManeuverRollNegative ? -1.0 : 1.0, c.properties.rollHalfTime,
                     c.properties.rollPauseTime, 180.0, true);
}

template <class C>
void UpdateBanked(C& c)
{
    UpdateRollPhases(c, c.maneuver == C::kManeuverBankNegative ? -1.0 : 1.0, c.properties.bankHalfTime,
                     c.properties.bankPauseTime, 90.0, false);
}

// The first phases of the loop, the inverted maneuver and the edge loop:
// the wings levelled, then the nose raised to 180 degrees.
template <class C>
void HalfLoop(C& c, double dt, double now, double halfTime)
{
    if (c.maneuverPhase == 0)
    {
        LevelWings(c, dt, now);
        return;
    }
    if (RaiseLoop(c, dt, halfTime, 180.0, now))
        c.maneuverPhase = 2;
    LiftBy(c, c.loop);
}

template <class C>
void UpdateLooping(C& c)
{
    const double dt = c.FrameTime(), now = c.Now();
    const double half = c.properties.loopHalfTime;
    switch (c.maneuverPhase)
    {
    case 0:
    case 1: HalfLoop(c, dt, now, half); break;
    case 2: PauseThen(c, now, c.properties.loopPauseTime, 3); break;
    case 3:
        if (RaiseLoop(c, dt, half, 360.0, now))
        {
            c.loop = 0;
            Finish(c, 4, now);
        }
        LiftBy(c, c.loop);
        break;
    default: break;
    }
}

template <class C>
void UpdateInvertedPhases(C& c, double dt, double now, double halfTime, bool alwaysRollFromNegative)
{
    // The roll-out comes from -180 up to 0 for the positive inverted
    // maneuver and the edge loop, from +180 down to 0 for the negative one.
    const bool negative = alwaysRollFromNegative || c.maneuver == C::kManeuverInvertedPositive;
    switch (c.maneuverPhase)
    {
    case 0:
    case 1: HalfLoop(c, dt, now, halfTime); break;
    case 2:
        if (now >= c.maneuverTime + c.properties.invertPauseTime)
        {
            c.maneuverPhase = 3;
            c.roll = negative ? -180.0 : 180.0;
            c.loop = 0;
            c.bearing = c.bearing < kPi ? c.bearing + kPi : c.bearing - kPi;
            c.maneuverTime = now;
        }
        break;
    case 3: RollLevel(c, negative ? 1.0 : -1.0, AngleStep(dt, halfTime), 4, now); break;
    default: break;
    }
}

template <class C>
void UpdateInverted(C& c)
{
    UpdateInvertedPhases(c, c.FrameTime(), c.Now(), c.properties.invertHalfTime, false);
}

template <class C>
void SetUpEdgeLoop(C& c)
{
    if (c.mode != C::kFlyingMode || c.properties.canInvert == 0 || c.field == nullptr)
        return;
    const double now = c.Now();
    const auto& f = *c.field;
    const double distances[4] = {c.x - f.minX, f.maxX - c.x, c.y - f.minY, f.maxY - c.y};
    const double exits[4] = {-kPi / 2.0, kPi / 2.0, kPi, 0.0};
    double best = 1e9;
    c.edgeExitBearing = 0;
    for (int i = 0; i < 4; i++)
        if (distances[i] < best)
        {
            best = distances[i];
            c.edgeExitBearing = exits[i];
        }
    c.edgeTurnAngle = Signed(std::remainder(c.edgeExitBearing - c.bearing, kTwoPi));
    c.edgeTurnTime = c.properties.loopHalfTime;
    // Without a loop time the turn to the edge is made at once.
    c.edgeTurnRate = c.edgeTurnTime > 0.0 ? c.edgeTurnAngle / c.edgeTurnTime : 0.0;
    if (c.edgeTurnTime <= 0.0)
        c.bearing = std::fmod(c.bearing + c.edgeTurnAngle + kTwoPi, kTwoPi);
    c.edgeTurnEnd = now + c.edgeTurnTime;
    Begin(c, C::kManeuverEdgeLoop, c.properties.hasLoopSound, c.properties.loopSoundIndex);
}

template <class C>
void UpdateEdgeLoop(C& c)
{
    const double dt = c.FrameTime(), now = c.Now();
    if (now < c.edgeTurnEnd)
        c.bearing += dt * c.edgeTurnRate;
    UpdateInvertedPhases(c, dt, now, c.properties.loopHalfTime, true);
}

// One step of a programmed turn: the desired turn rate, the next leg once
// one is flown, cruise after the last.
template <class C>
double UpdateProgrammed(C& c)
{
    const double d = c.targetBearing - c.bearing;
    // A braking angle below the 5 degrees that end a turn could never reach
    // the end test between full-rate steps: the end test comes first then.
    const double fullRateFrom = std::max(c.brakeAngle, kLegDone);
    if (d >= fullRateFrom && c.maxTurnRate > 0.0)
        return c.maxTurnRate;
    if (d <= -fullRateFrom && c.maxTurnRate > 0.0)
        return -c.maxTurnRate;
    if (std::fabs(d) <= kLegDone || c.maxTurnRate <= 0.0)
    {
        c.programmedLeg++;
        if (c.programmedLeg < c.programmedLegCount && c.programmedLeg < 8)
            c.targetBearing = c.bearing + c.programmedTurns[c.programmedLeg];
        else
        {
            c.targetBearing = 0;
            c.maneuver = C::kManeuverCruise;
        }
        return 0.0;
    }
    return d * c.maxTurnRate / c.brakeAngle;
}

// One step of the acrobatic, edge-loop or programmed maneuver flown (none
// while the enemies are frozen): the desired turn rate of a programmed
// turn, else 0.
template <class C>
double StepManeuver(C& c, bool frozen)
{
    if (frozen)
        return 0.0;
    switch (c.maneuver)
    {
    case C::kManeuverRollNegative:
    case C::kManeuverRollPositive: c.UpdateRollingManeuver(); break;
    case C::kManeuverLoop: c.UpdateLoopingManeuver(); break;
    case C::kManeuverInvertedNegative:
    case C::kManeuverInvertedPositive: c.UpdateInvertedManeuver(); break;
    case C::kManeuverBankNegative:
    case C::kManeuverBankPositive: c.UpdateBankedManeuver(); break;
    case C::kManeuverEdgeLoop: c.UpdateEdgeAvoidanceLoopingManeuver(); break;
    case C::kManeuverTurns1to2:
    case C::kManeuverTurns1to2 + 1:
    case C::kManeuverTurns3to4:
    case C::kManeuverTurns5to6:
    case C::kManeuverTurns7to8: return UpdateProgrammed(c);
    default: break;
    }
    return 0.0;
}

} // namespace enemy_acrobatics
