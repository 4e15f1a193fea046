// The targets of the carrier's turrets: for each turret slot, the enemy it
// aims at (watched through the enemy's live flag and position) and when it
// may look for another. The carrier holds one as a member and hands itself to
// every call (its turrets, their world positions, the enemy pools it is lent,
// its escort mode and run phase).
#pragma once

#include <cstdint>

#include "CarrierPropertiesResource.h"

class Carrier;

class CarrierTurretTargets
{
public:
    static constexpr uint32_t kSlots = CarrierLayout::kTurrets;

    // The nearest enemy aircraft or helicopter within the awareness distance
    // of turret `slot` becomes its target; false when there is none.
    bool SelectNewTarget(Carrier& carrier, uint32_t slot);
    // One step of turret `slot`: keeps, drops or looks for its target.
    void AimTurret(Carrier& carrier, uint32_t slot, double now);

    uint32_t turretHasTarget[kSlots] = {};
    const uint32_t* turretTargetActive[kSlots] = {};
    const double* turretTargetX[kSlots] = {};
    const double* turretTargetY[kSlots] = {};
    float turretRetargetTime[kSlots] = {};

private:
    // Parks the turret of `slot` while it is active or hit.
    void StopTurret(Carrier& carrier, uint32_t slot);
    void DropTarget(uint32_t slot);
};
