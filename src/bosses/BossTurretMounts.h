// The turret mounts of an air boss: each slot of the record with its flag
// set carries a turret on the airborne enemies' side, placed every step at
// the slot's offset in the boss frame and turned with the boss; the turrets
// wake when the player comes within the awareness distance and park when
// the player leaves it. The boss holds one as a member and hands itself to
// every call.
#pragma once

#include <cstdint>

#include "BossPropertiesResource.h"
#include "Turret.h"

class Boss;
struct ViewTransform;

class BossTurretMounts
{
public:
    static constexpr uint32_t kSlots = BossLayout::kTurrets;

    // Makes every slot's turret ready; false when one cannot be.
    bool InitializeTurrets(Boss& boss);
    // Start, stop, wake, park, aim, step, destroy and draw the turret of a slot.
    void StartTurretSlot(Boss& boss, uint32_t slot);
    void StopTurretSlot(uint32_t slot);
    void WakeTurret(uint32_t slot);
    void ParkTurret(uint32_t slot);
    // Back to state 0 (started, not yet active) when it is active.
    void RestTurret(uint32_t slot);
    void AimTurret(Boss& boss, uint32_t slot);
    void StepTurret(Boss& boss, uint32_t slot);
    void DestroyTurret(uint32_t slot);
    void DrawTurret(Boss& boss, const ViewTransform& view, uint32_t slot, bool arriving);
    // One step: wakes or parks the turrets by the player's distance and steps them.
    void UpdateTurretsAndAwareness(Boss& boss);

    Turret turrets[kSlots];
    int32_t turretStarted[kSlots] = {};
    float turretWorldX[kSlots] = {}, turretWorldY[kSlots] = {}, turretWorldAngle[kSlots] = {};
    float turretLossThreshold[kSlots] = {};
    int32_t turretDestroyed[kSlots] = {};
    int32_t turretsAwake = 0;
};
