// The turrets and tentacles a snake boss carries: their start, thresholds,
// placement on their parts, waking and sleeping with the player's distance,
// the tentacles' shield over the body, and their drawing.
//
#include "SnakeBoss.h"

#include <algorithm>
#include <cmath>

#include "Logger.h"

using namespace SnakeBossLayout;

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

constexpr Projectile::ProjectileOwner kOwner = Projectile::kProjectileOwnerGroundEnemy;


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
    {
        tentacleIdentifiers[j] = static_cast<uint16_t>(0x3000 | (slot << 4) | j);
        Tentacle* tentacle = TentacleOfNumber(j);
        tentacle->collisionIdentifier = tentacleIdentifiers[j];
    }
}

Tentacle* SnakeBoss::TentacleOfNumber(uint32_t number)
{
    if (number < kSlots)
        return &headTentacles[number];
    if (number < 2 * kSlots)
        return &tailTentacles[number - kSlots];
    return nullptr;
}

void SnakeBoss::StartMounts(bool firstStart)
{
    const SnakeBossPropertiesResource& r = properties;
    const uint32_t unitCount = std::min(r.unitCount, kMaxUnits);
    const double velocityX = speed * std::sin(heading), velocityY = speed * std::cos(heading);
    // A used slot's turret starts (again) at its mount point; a turret still
    // alive from an earlier life is put out first. An unused slot's turret
    // is put out so that it is neither drawn nor updated.
    auto startTurret = [&](Turret& turret, uint32_t used, uint32_t id, double centreX, double centreY, double bearing,
                           float mountX, float mountY, float angle) -> uint32_t {
        if (turret.active != 0)
            turret.state = Turret::kInactive;
        if (used != 1)
        {
            turret.active = 0;
            return 0;
        }
        double x, y;
        ToWorld(centreX, centreY, bearing, mountX, mountY, &x, &y);
        const double turretBearing = bearing + angle * kRadiansPerDegree;
        if (!turret.StartTurret(id, x, y, velocityX, velocityY, turretBearing, turretBearing, height, kOwner))
            return 0;
        turret.Activate();
        return 1;
    };
    for (uint32_t i = 0; i < kSlots; i++)
    {
        headTurretSlots.active[i] = startTurret(headTurrets[i], r.headTurrets.used[i], r.headTurrets.id[i], headCentreX,
                                                headCentreY, headBearing, r.headTurrets.x[i], r.headTurrets.y[i],
                                                r.headTurrets.angle[i]);
        tailTurretSlots.active[i] = startTurret(tailTurrets[i], r.tailTurrets.used[i], r.tailTurrets.id[i], tailCentreX,
                                                tailCentreY, tailBearing, r.tailTurrets.x[i], r.tailTurrets.y[i],
                                                r.tailTurrets.angle[i]);
    }
    for (uint32_t k = 0; k < kMaxUnits; k++)
        for (uint32_t i = 0; i < kSlots; i++)
            units[k].turretActive[i] =
                startTurret(units[k].turrets[i], k < unitCount ? r.unitTurrets.used[i] : 0, r.unitTurrets.id[i],
                            units[k].centreX, units[k].centreY, units[k].bearing, r.unitTurrets.x[i],
                            r.unitTurrets.y[i], r.unitTurrets.angle[i]);
    // Tentacles start from their mount points along the boss's heading; one
    // without hit points of its own cannot be shot down and does not shield.
    for (bool tail : {false, true})
    {
        const SnakeBossMounts& mounts = tail ? r.tailTentacles : r.headTentacles;
        SnakeBossMountSlots& slots = tail ? tailTentacleSlots : headTentacleSlots;
        Tentacle* tentacles = tail ? tailTentacles : headTentacles;
        const double centreX = tail ? tailCentreX : headCentreX, centreY = tail ? tailCentreY : headCentreY;
        const double bearing = tail ? tailBearing : headBearing;
        for (uint32_t i = 0; i < kSlots; i++)
        {
            Tentacle& tentacle = tentacles[i];
            if (tentacle.active != 0)
                tentacle.state = Tentacle::kInactive;
            slots.active[i] = 0;
            slots.indestructible[i] = 0;
            if (mounts.used[i] != 1)
            {
                tentacle.active = 0;
                continue;
            }
            double x, y;
            ToWorld(centreX, centreY, bearing, mounts.x[i], mounts.y[i], &x, &y);
            if (!tentacle.StartTentacle(mounts.id[i], x, y, velocityX, velocityY,
                                        mounts.angle[i] * kRadiansPerDegree + heading, height, kOwner))
                continue;
            slots.active[i] = 1;
            tentacle.Activate();
            slots.indestructible[i] = tentacle.maximumHitPoints > 0.0f ? 0 : 1;
        }
    }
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
    // A group wakes when the player comes within the awareness distance of
    // its part (and the part is not over the carrier); its turrets then aim
    // at the player until the player leaves, when the group falls asleep and
    // its turrets are parked.
    auto drive = [&](Turret& turret, uint32_t* awake, double partX, double partY, double partBearing, double x,
                     double y, double bearing) {
        const double dx = partX - playerX, dy = partY - playerY;
        const double distanceSquared = dx * dx + dy * dy;
        const bool clear = !OverCarrier(partX, partY);
        if (*awake == 0 && distanceSquared < awarenessDistanceSquared && clear)
        {
            *awake = 1;
            turret.Activate();
        }
        else if (*awake != 0)
        {
            if (distanceSquared <= awarenessDistanceSquared && clear)
                turret.SetTarget(playerX, playerY, playerVelocityX, playerVelocityY);
            else
            {
                *awake = 0;
                turret.Park();
            }
        }
        turret.UpdateProperties(x, y, speed * std::sin(partBearing), speed * std::cos(partBearing), bearing, height);
        turret.Update();
    };
    // Placement on the parts, then the turrets of each group in turn.
    auto group = [&](const SnakeBossMounts& mounts, SnakeBossMountSlots& slots, Turret* turrets, uint32_t* awake,
                     double centreX, double centreY, double bearing) {
        for (uint32_t i = 0; i < kSlots; i++)
        {
            if (mounts.used[i] != 1 || slots.destroyed[i] != 0)
                continue;
            ToWorld(centreX, centreY, bearing, mounts.x[i], mounts.y[i], &slots.x[i], &slots.y[i]);
            slots.x[i] += shakeX;
            slots.y[i] += shakeY;
            slots.bearing[i] = bearing + mounts.angle[i] * kRadiansPerDegree;
            if (slots.active[i] != 0 && turrets[i].active != 0)
                drive(turrets[i], awake, centreX, centreY, bearing, slots.x[i], slots.y[i], slots.bearing[i]);
        }
    };
    group(r.headTurrets, headTurretSlots, headTurrets, &headTurretsAwake, headCentreX, headCentreY, headBearing);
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
            if (unit.turretActive[i] != 0 && unit.turrets[i].active != 0)
                drive(unit.turrets[i], &unitTurretsAwake[k], unit.centreX, unit.centreY, unit.bearing,
                      unit.turretX[i], unit.turretY[i], unit.turretBearing[i]);
        }
    }
    group(r.tailTurrets, tailTurretSlots, tailTurrets, &tailTurretsAwake, tailCentreX, tailCentreY, tailBearing);
    // The tentacles: placed on their part (destroyed ones too), woken and
    // parked like the turrets (a parked tentacle's tip turret rests too); the
    // shield stands while any live one can be shot down.
    tentacleShield = 0;
    for (bool tail : {false, true})
    {
        const SnakeBossMounts& mounts = tail ? r.tailTentacles : r.headTentacles;
        SnakeBossMountSlots& slots = tail ? tailTentacleSlots : headTentacleSlots;
        Tentacle* tentacles = tail ? tailTentacles : headTentacles;
        uint32_t& awake = tail ? tailTentaclesAwake : headTentaclesAwake;
        const double centreX = tail ? tailCentreX : headCentreX, centreY = tail ? tailCentreY : headCentreY;
        const double bearing = tail ? tailBearing : headBearing;
        const double dx = centreX - playerX, dy = centreY - playerY;
        const double distanceSquared = dx * dx + dy * dy;
        const bool clear = !OverCarrier(frontX, frontY);
        for (uint32_t i = 0; i < kSlots; i++)
        {
            if (mounts.used[i] != 1)
                continue;
            ToWorld(centreX, centreY, bearing, mounts.x[i], mounts.y[i], &slots.x[i], &slots.y[i]);
            slots.x[i] += shakeX;
            slots.y[i] += shakeY;
            slots.bearing[i] = bearing + mounts.angle[i] * kRadiansPerDegree;
            Tentacle& tentacle = tentacles[i];
            if (slots.active[i] == 0)
                continue;
            if (tentacle.active == 0)
                slots.destroyed[i] = 1; // it died on its own
            else if (slots.destroyed[i] == 0)
            {
                if (awake == 0 && distanceSquared < awarenessDistanceSquared && clear)
                {
                    awake = 1;
                    tentacle.Activate();
                }
                else if (awake != 0)
                {
                    if (distanceSquared <= awarenessDistanceSquared && clear)
                        tentacle.SetTarget(playerX, playerY, playerVelocityX, playerVelocityY);
                    else
                    {
                        awake = 0;
                        tentacle.Park();
                        if (tentacle.turret.active != 0)
                            tentacle.turret.Park();
                    }
                }
                if (slots.indestructible[i] == 0)
                    tentacleShield = 1;
            }
            tentacle.UpdateProperties(slots.x[i], slots.y[i], speed * std::sin(bearing), speed * std::cos(bearing),
                                      slots.bearing[i], height);
            tentacle.Update();
        }
    }
}

void SnakeBoss::ParkMountsForTestPose()
{
    for (bool tail : {false, true})
    {
        const SnakeBossMounts& mounts = tail ? properties.tailTentacles : properties.headTentacles;
        SnakeBossMountSlots& slots = tail ? tailTentacleSlots : headTentacleSlots;
        Tentacle* tentacles = tail ? tailTentacles : headTentacles;
        for (uint32_t i = 0; i < kSlots; i++)
        {
            if (mounts.used[i] != 1)
                continue;
            ToWorld(tail ? tailCentreX : headCentreX, tail ? tailCentreY : headCentreY, tail ? tailBearing : headBearing,
                    mounts.x[i], mounts.y[i], &slots.x[i], &slots.y[i]);
            slots.bearing[i] = mounts.angle[i] * kRadiansPerDegree + heading;
            (tail ? tailTentaclesAwake : headTentaclesAwake) = 0;
            if (tentacles[i].active != 0)
                tentacles[i].state = Tentacle::kInactive;
        }
    }
}

void SnakeBoss::DestroyTurret(Part part, uint32_t unit, uint32_t slot)
{
    if (slot >= kSlots)
        return;
    if (part == kHead)
    {
        headTurrets[slot].Destroy();
        headTurretSlots.destroyed[slot] = 1;
    }
    else if (part == kTail)
    {
        tailTurrets[slot].Destroy();
        tailTurretSlots.destroyed[slot] = 1;
    }
    else if (unit < kMaxUnits)
    {
        units[unit].turrets[slot].Destroy();
        units[unit].turretDestroyed[slot] = 1;
    }
}

void SnakeBoss::DestroyTentacle(bool tail, uint32_t slot)
{
    if (slot >= kSlots)
        return;
    (tail ? tailTentacles : headTentacles)[slot].Destroy();
    (tail ? tailTentacleSlots : headTentacleSlots).destroyed[slot] = 1;
}

// The target interface's view of a tentacle slot: its tip and alive word
// while the slot holds a started tentacle.
const double* SnakeBoss::TentacleTipX(bool tail, uint32_t slot) const
{
    const SnakeBossMountSlots& slots = tail ? tailTentacleSlots : headTentacleSlots;
    return slot < kSlots && slots.active[slot] != 0 ? &(tail ? tailTentacles : headTentacles)[slot].tipX : nullptr;
}

const double* SnakeBoss::TentacleTipY(bool tail, uint32_t slot) const
{
    const SnakeBossMountSlots& slots = tail ? tailTentacleSlots : headTentacleSlots;
    return slot < kSlots && slots.active[slot] != 0 ? &(tail ? tailTentacles : headTentacles)[slot].tipY : nullptr;
}

const uint32_t* SnakeBoss::TentacleAliveWord(bool tail, uint32_t slot) const
{
    const SnakeBossMountSlots& slots = tail ? tailTentacleSlots : headTentacleSlots;
    if (slot >= kSlots || slots.active[slot] == 0)
        return nullptr;
    // The tentacle's alive word is a signed 32-bit word read as unsigned.
    return reinterpret_cast<const uint32_t*>(&(tail ? tailTentacles : headTentacles)[slot].active);
}

double SnakeBoss::TentacleTipRadius(bool tail, uint32_t slot) const
{
    const SnakeBossMountSlots& slots = tail ? tailTentacleSlots : headTentacleSlots;
    if (slot >= kSlots || slots.active[slot] == 0)
        return 32.0;
    const Tentacle& tentacle = (tail ? tailTentacles : headTentacles)[slot];
    return tentacle.tipBound == 1 && tentacle.collisionRadius > 0.0f ? tentacle.collisionRadius : 32.0;
}
