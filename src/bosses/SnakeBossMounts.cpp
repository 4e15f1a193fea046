// The turrets and tentacles a snake boss carries: their start, thresholds,
// placement on their parts, waking and sleeping with the player's distance,
// the tentacles' shield over the body, and their drawing.
//
// Turrets and tentacles are not built yet: a slot that names one cannot start
// (it stays inactive and the boss runs without it), which leaves the body
// unshielded. The bookkeeping around them (thresholds, placement, the shield)
// is complete.
#include "SnakeBoss.h"

#include <algorithm>
#include <cmath>

#include "Logger.h"

using namespace SnakeBossLayout;

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// Starts one turret or tentacle object of a slot; none can be started yet.
bool StartMountObject(uint32_t resourceID)
{
    (void)resourceID;
    return false;
}

// Thresholds 0, step, 2 step ... over the active slots in order (continuing
// from `next`); an inactive slot gets 0 and counts as destroyed.
void Thresholds(SnakeBossMountSlots& slots, float step, float* next)
{
    for (uint32_t i = 0; i < kSlots; i++)
        if (slots.active[i] != 0)
        {
            slots.threshold[i] = *next;
            slots.destroyed[i] = 0;
            *next += step;
        }
        else
        {
            slots.threshold[i] = 0;
            slots.destroyed[i] = 1;
        }
}

} // namespace

void SnakeBoss::SetTentacleIdentifiers(uint16_t slot)
{
    for (uint16_t j = 0; j < 8; j++)
        tentacleIdentifiers[j] = static_cast<uint16_t>(0x3000 | (slot << 4) | j);
}

void SnakeBoss::StartMounts(bool firstStart)
{
    const SnakeBossPropertiesResource& r = properties;
    const uint32_t unitCount = std::min(r.unitCount, kMaxUnits);
    auto start = [&](const SnakeBossMounts& mounts, SnakeBossMountSlots& slots, bool tentacle) {
        for (uint32_t i = 0; i < kSlots; i++)
        {
            slots.active[i] = mounts.used[i] == 1 && StartMountObject(mounts.id[i]) ? 1 : 0;
            slots.indestructible[i] = 0;
            (void)tentacle;
        }
    };
    start(r.headTurrets, headTurretSlots, false);
    start(r.tailTurrets, tailTurretSlots, false);
    for (uint32_t k = 0; k < kMaxUnits; k++)
        for (uint32_t i = 0; i < kSlots; i++)
            units[k].turretActive[i] =
                k < unitCount && r.unitTurrets.used[i] == 1 && StartMountObject(r.unitTurrets.id[i]) ? 1 : 0;
    start(r.headTentacles, headTentacleSlots, true);
    start(r.tailTentacles, tailTentacleSlots, true);
    if (!firstStart)
        return;

    // Turrets fall when their part's hit points come down to their threshold.
    const bool turretsFall = r.turretsDieWithDamage == 1 && spreadDamage == 0;
    auto step = [&](uint32_t count) {
        return turretsFall && count != 0 ? hitPointsPerPart / static_cast<float>(count) : 0.0f;
    };
    float next = 0;
    Thresholds(headTurretSlots, step(r.headTurrets.count), &next);
    next = 0;
    Thresholds(tailTurretSlots, step(r.tailTurrets.count), &next);
    // One table for every unit, from the slots' use; per-unit destroyed flags.
    next = 0;
    const float unitStep = step(r.unitTurrets.count);
    for (uint32_t i = 0; i < kSlots; i++)
        if (r.unitTurrets.used[i] == 1)
        {
            unitTurretThreshold[i] = next;
            next += unitStep;
        }
        else
            unitTurretThreshold[i] = 0;
    for (uint32_t k = 0; k < kMaxUnits; k++)
        for (uint32_t i = 0; i < kSlots; i++)
            units[k].turretDestroyed[i] = units[k].turretActive[i] != 0 ? 0 : 1;
    // Tentacles fall when the total comes below their threshold, the count
    // running on from the head into the tail.
    const uint32_t tentacles = r.headTentacles.count + r.tailTentacles.count;
    const float tentacleStep = r.tentaclesDieWithDamage == 1 && spreadDamage == 0 && tentacles != 0
                                   ? maxHitPoints / static_cast<float>(tentacles)
                                   : 0.0f;
    next = 0;
    Thresholds(headTentacleSlots, tentacleStep, &next);
    Thresholds(tailTentacleSlots, tentacleStep, &next);
}

void SnakeBoss::UpdateMounts()
{
    const SnakeBossPropertiesResource& r = properties;
    // Placement on the parts.
    auto place = [&](const SnakeBossMounts& mounts, SnakeBossMountSlots& slots, double centreX, double centreY,
                     double bearing, bool tentacles) {
        for (uint32_t i = 0; i < kSlots; i++)
        {
            if (mounts.used[i] != 1 || (!tentacles && slots.destroyed[i] != 0))
                continue;
            ToWorld(centreX, centreY, bearing, mounts.x[i], mounts.y[i], &slots.x[i], &slots.y[i]);
            slots.x[i] += shakeX;
            slots.y[i] += shakeY;
            slots.bearing[i] = bearing + mounts.angle[i] * kRadiansPerDegree;
        }
    };
    place(r.headTurrets, headTurretSlots, headCentreX, headCentreY, headBearing, false);
    const uint32_t unitCount = std::min(r.unitCount, kMaxUnits);
    for (uint32_t k = 0; k < unitCount; k++)
    {
        SnakeBossUnit& unit = units[k];
        for (uint32_t i = 0; i < kSlots; i++)
        {
            if (r.unitTurrets.used[i] != 1 || unit.turretDestroyed[i] != 0)
                continue;
            ToWorld(unit.centreX, unit.centreY, unit.bearing, r.unitTurrets.x[i], r.unitTurrets.y[i], &unit.turretX[i],
                    &unit.turretY[i]);
            unit.turretX[i] += shakeX;
            unit.turretY[i] += shakeY;
            unit.turretBearing[i] = unit.bearing + r.unitTurrets.angle[i] * kRadiansPerDegree;
        }
    }
    place(r.tailTurrets, tailTurretSlots, tailCentreX, tailCentreY, tailBearing, false);
    place(r.headTentacles, headTentacleSlots, headCentreX, headCentreY, headBearing, true);
    place(r.tailTentacles, tailTentacleSlots, tailCentreX, tailCentreY, tailBearing, true);

    // The shield stands while a live destructible tentacle does; with none
    // started there is nothing to shield the body.
    tentacleShield = 0;
    for (const SnakeBossMountSlots* slots : {&headTentacleSlots, &tailTentacleSlots})
        for (uint32_t i = 0; i < kSlots; i++)
            if (slots->active[i] != 0 && slots->destroyed[i] == 0 && slots->indestructible[i] == 0)
                tentacleShield = 1;
}

void SnakeBoss::ParkMountsForTestPose()
{
    for (bool tail : {false, true})
    {
        const SnakeBossMounts& mounts = tail ? properties.tailTentacles : properties.headTentacles;
        SnakeBossMountSlots& slots = tail ? tailTentacleSlots : headTentacleSlots;
        for (uint32_t i = 0; i < kSlots; i++)
        {
            if (mounts.used[i] != 1)
                continue;
            ToWorld(tail ? tailCentreX : headCentreX, tail ? tailCentreY : headCentreY, tail ? tailBearing : headBearing,
                    mounts.x[i], mounts.y[i], &slots.x[i], &slots.y[i]);
            slots.bearing[i] = mounts.angle[i] * kRadiansPerDegree + heading;
            (tail ? tailTentaclesAwake : headTentaclesAwake) = 0;
        }
    }
}

void SnakeBoss::DrawMounts(Part part, uint32_t unit, bool faded)
{
    (void)part;
    (void)unit;
    (void)faded;
}

void SnakeBoss::DestroyTurret(Part part, uint32_t unit, uint32_t slot)
{
    if (part == kHead)
        headTurretSlots.destroyed[slot] = 1;
    else if (part == kTail)
        tailTurretSlots.destroyed[slot] = 1;
    else if (unit < kMaxUnits)
        units[unit].turretDestroyed[slot] = 1;
}

void SnakeBoss::DestroyTentacle(bool tail, uint32_t slot)
{
    (tail ? tailTentacleSlots : headTentacleSlots).destroyed[slot] = 1;
}

const double* SnakeBoss::TentacleTipX(bool, uint32_t) const
{
    return nullptr;
}

const double* SnakeBoss::TentacleTipY(bool, uint32_t) const
{
    return nullptr;
}

const uint32_t* SnakeBoss::TentacleAliveWord(bool, uint32_t) const
{
    return nullptr;
}

double SnakeBoss::TentacleTipRadius(bool, uint32_t) const
{
    return 32.0;
}
