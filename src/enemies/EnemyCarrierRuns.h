// The carrier runs that enemy aircraft, helicopters and rogues fly alike:
// a run is wanted while the craft has spent less than its share of its
// flight on runs and the carrier is in play; on a run the craft steers for
// an aim point in the carrier's aim rectangle, which moves and turns with the
// carrier, and bombs it once over it. Each class keeps where in its step
// these happen and what follows a bomb.
#pragma once

#include <cmath>
#include <cstdint>

#include "EnemyCraftSteps.h"

namespace enemy_carrier_run {

// A new aim point, drawn in the aim rectangle (across, then along the
// carrier) and turned with the carrier's heading.
template <class C>
void FindNewAimPoint(C& c)
{
    const double a = enemy_craft::Uniform(*c.random, c.carrierAimXMin, c.carrierAimXMax);
    const double b = enemy_craft::Uniform(*c.random, c.carrierAimYMin, c.carrierAimYMax);
    const double heading = c.carrierBearing != nullptr ? *c.carrierBearing : 0.0;
    const double cs = std::cos(heading), sn = std::sin(heading);
    c.carrierAimOffsetX = a * cs + b * sn;
    c.carrierAimOffsetY = b * cs - a * sn;
}

// The target: the carrier's position plus the aim offset.
template <class C>
void AimAtCarrier(C& c)
{
    if (c.carrierX == nullptr || c.carrierY == nullptr)
        return;
    c.targetX = *c.carrierX + c.carrierAimOffsetX;
    c.targetY = *c.carrierY + c.carrierAimOffsetY;
    c.targetBearing = c.BearingToward(c.targetX, c.targetY);
}

// The run in the maneuver choice: a wanted run begins with a new aim point;
// a running one follows the carrier and, once the carrier is gone, ends
// for good. True when the craft was on a run this step.
template <class C>
bool SteerRun(C& c, uint32_t runManeuver, uint32_t cruise)
{
    if (c.carrierRunActive == 1 && c.maneuver != runManeuver)
    {
        c.maneuver = runManeuver;
        c.FindNewCarrierAimPoint();
        AimAtCarrier(c);
        return true;
    }
    if (c.maneuver != runManeuver)
        return false;
    AimAtCarrier(c);
    if (c.carrierPresent == nullptr || !*c.carrierPresent)
    {
        c.carrierRunActive = 0;
        c.carrierRunsEnabled = 0;
        c.maneuver = cruise;
    }
    return true;
}

// The time on runs against the flight time: a run is wanted while the
// carrier is in play and the share is not used up.
template <class C>
void CountRunTime(C& c, double dt)
{
    if (c.carrierRunActive == 0)
    {
        if (c.carrierPresent != nullptr && *c.carrierPresent && c.carrierRunFraction < c.carrierRunShare)
            c.carrierRunActive = 1;
    }
    else
        c.runTime += dt;
    c.carrierRunFraction = c.runTime / c.lifeTime;
}

// Within the bomb's reach of the aim point on both axes.
template <class C>
bool OverAimPoint(const C& c)
{
    return std::fabs(c.targetX - c.x) <= c.bombTolerance && std::fabs(c.targetY - c.y) <= c.bombTolerance;
}

// The time on runs of a craft whose share follows the level stage: a new
// stage brings a new share.
template <class C>
void CountStagedRunTime(C& c, double dt)
{
    if (c.LevelPhase() != c.levelPhaseSeen)
        enemy_craft::ChooseCarrierRunShare(c);
    CountRunTime(c, dt);
}

// On a run, at most one bomb a second over the aim point, each followed by
// a new aim point; the run ends once the craft has used up its share.
template <class C>
void BombOnceASecond(C& c, double now)
{
    if (c.maneuver != C::kManeuverCarrierRun || now < c.nextBombTime || !OverAimPoint(c))
        return;
    c.bombWeapon.FireWeapon(c.x, c.y, c.speed * c.bearingSin, c.speed * c.bearingCos, c.bearing, c.altitude);
    c.nextBombTime = now + 1.0;
    c.FindNewCarrierAimPoint();
    AimAtCarrier(c);
    if (c.carrierRunFraction > c.carrierRunShare)
    {
        c.carrierRunActive = 0;
        c.maneuver = C::kManeuverCruise;
    }
}

// What follows the move in the step of a craft whose share follows the
// level stage (the aircraft's and the helicopter's): its primary weapon, its
// age, the time on runs and the bombs, none of them but the age while the
// enemies are frozen.
template <class C>
void StagedWeaponsStep(C& c, double now, double dt, bool frozen)
{
    if (!frozen)
        c.UpdatePrimaryWeapon();
    c.lifeTime += dt;
    if (!frozen && c.carrierRunsEnabled == 1)
        CountStagedRunTime(c, dt);
    if (!frozen)
        BombOnceASecond(c, now);
}

} // namespace enemy_carrier_run
