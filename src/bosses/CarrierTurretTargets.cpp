// The targets of the carrier's turrets: each turret keeps the nearest enemy
// aircraft or helicopter within the awareness distance until it dies or
// leaves that distance, looks again a second after losing one, and falls
// silent over an aircraft standing on the deck.
#include "CarrierTurretTargets.h"

#include "BossList.h"
#include "Carrier.h"
#include "EnemyAircraftList.h"
#include "EnemyHelicopterList.h"
#include "EnemyRogueList.h"

namespace {

// A target this far away (squared) is no candidate at all.
constexpr double kFarthestTarget = 1e12;

} // namespace

void CarrierTurretTargets::StopTurret(Carrier& carrier, uint32_t slot)
{
    Turret& turret = carrier.turrets[slot];
    if (turret.active != 0 && (turret.state == Turret::kActive || turret.state == Turret::kHit))
        turret.Park();
}

void CarrierTurretTargets::DropTarget(uint32_t slot)
{
    turretHasTarget[slot] = 0;
    turretTargetActive[slot] = nullptr;
    turretTargetX[slot] = turretTargetY[slot] = nullptr;
    turretRetargetTime[slot] = 0;
}

bool CarrierTurretTargets::SelectNewTarget(Carrier& carrier, uint32_t slot)
{
    if (slot >= Carrier::kTurrets)
        return false;
    const EnemyAircraftList* aircraftPool = carrier.targetAircraft;
    const EnemyHelicopterList* helicopterPool = carrier.targetHelicopters;
    const EnemyRogueList* roguePool = carrier.targetRogues;
    const BossList* bossPool = carrier.targetBosses;
    const uint32_t enemies = (aircraftPool != nullptr ? aircraftPool->numberObjects : 0) +
                             (helicopterPool != nullptr ? helicopterPool->numberObjects : 0) +
                             (roguePool != nullptr ? roguePool->numberObjects : 0) +
                             (bossPool != nullptr ? bossPool->numberObjects : 0);
    if (enemies == 0 ||
        (carrier.escortMode == 1 && (carrier.runPhase == Carrier::kParked || carrier.runPhase == Carrier::kLanded)))
        return false;
    const double tx = carrier.turretWorldX[slot], ty = carrier.turretWorldY[slot];
    double nearest = kFarthestTarget;
    const uint32_t* active = nullptr;
    const double *targetX = nullptr, *targetY = nullptr;
    // Aircraft and helicopters the game does not let be aimed at are left alone.
    auto consider = [&](auto* unit) {
        if (unit->targetable == 0)
            return;
        const double d2 = (unit->x - tx) * (unit->x - tx) + (unit->y - ty) * (unit->y - ty);
        if (d2 < nearest)
        {
            nearest = d2;
            active = &unit->active;
            targetX = &unit->x;
            targetY = &unit->y;
        }
    };
    if (aircraftPool != nullptr)
        for (auto* unit = aircraftPool->firstObject; unit != nullptr; unit = unit->nextInList)
            consider(unit);
    if (helicopterPool != nullptr)
        for (auto* unit = helicopterPool->firstObject; unit != nullptr; unit = unit->nextInList)
            consider(unit);
    if (active == nullptr || !(nearest < carrier.awarenessDistanceSquared))
        return false;
    turretHasTarget[slot] = 1;
    turretTargetActive[slot] = active;
    turretTargetX[slot] = targetX;
    turretTargetY[slot] = targetY;
    turretRetargetTime[slot] = static_cast<float>(carrier.RunNow());
    return true;
}

void CarrierTurretTargets::AimTurret(Carrier& carrier, uint32_t slot, double now)
{
    if (carrier.escortMode == 1 && (carrier.runPhase == Carrier::kParked || carrier.runPhase == Carrier::kLanded))
    {
        // The guns fall silent over an aircraft standing on the deck.
        DropTarget(slot);
        turretRetargetTime[slot] = static_cast<float>(now + 1.0);
        StopTurret(carrier, slot);
        return;
    }
    if (turretHasTarget[slot] == 1)
    {
        const uint32_t* alive = turretTargetActive[slot];
        if (alive != nullptr && *alive == 1)
        {
            const double dx = *turretTargetX[slot] - carrier.turretWorldX[slot];
            const double dy = *turretTargetY[slot] - carrier.turretWorldY[slot];
            if (dx * dx + dy * dy < carrier.awarenessDistanceSquared)
            {
                carrier.turrets[slot].SetTarget(*turretTargetX[slot], *turretTargetY[slot], 0.0, 0.0);
                return;
            }
        }
        DropTarget(slot);
        StopTurret(carrier, slot);
        return;
    }
    StopTurret(carrier, slot);
    if (!(now > turretRetargetTime[slot]))
        return;
    if (SelectNewTarget(carrier, slot))
        carrier.turrets[slot].Activate();
    else
        turretRetargetTime[slot] = static_cast<float>(now + 1.0);
}
