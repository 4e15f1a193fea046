// The turrets and tentacles a ground boss carries (eight of each, held by
// value), behind the few operations the boss drives them with: start, wake,
// park, switch off, destroy, aim, place-and-step and draw, each by slot.
// The boss keeps its own rules (awareness, safe zone, loss thresholds,
// shielding) and only hands the results here.
#pragma once

#include <cstdint>

#include "EffectPools.h"
#include "PlayFieldTransform.h"
#include "Tentacle.h"
#include "Turret.h"

struct RandomGenerator;
class Collisions;
struct WorldTables;

class GroundBossMounts
{
public:
    static constexpr uint32_t kSlots = 8;

    // Each turret's and tentacle's own preparation, once per boss; the
    // tentacles are lent the boss's collision field and table.
    void Initialize(Collisions* field, const WorldTables* tables);
    // The collision identifier a tentacle enters itself into the field with.
    void SetTentacleIdentifier(uint32_t slot, uint32_t identifier);

    // A start from the record's resource ID at the mounting point; false when
    // none started. Owner 3 (a ground boss's) goes with it.
    bool StartTurret(uint32_t slot, uint32_t resourceID, double x, double y, double velocityX, double velocityY,
                     double carrierHeading, double gunHeading, double height);
    bool TurretActive(uint32_t slot) const;
    void ActivateTurret(uint32_t slot);
    // State 4 with its weapon at rest, when active.
    void ParkTurret(uint32_t slot);
    // State 0, when active.
    void StopTurret(uint32_t slot);
    void DestroyTurret(uint32_t slot);
    void AimTurret(uint32_t slot, double targetX, double targetY, double targetVelocityX, double targetVelocityY);
    // The boss's new placement, then one step.
    void StepTurret(uint32_t slot, double x, double y, double velocityX, double velocityY, double angle,
                    double height);
    void DrawTurret(const ViewTransform& view, uint32_t slot);
    void DrawTurret(const ViewTransform& view, uint32_t slot, PlayFieldTransform mode, double intensity);

    bool StartTentacle(uint32_t slot, uint32_t resourceID, double x, double y, double velocityX, double velocityY,
                       double heading, double height);
    bool TentacleActive(uint32_t slot) const;
    // Whether the tentacle has hit points of its own (it then shields the boss).
    bool TentacleHasHitPoints(uint32_t slot) const;
    void ActivateTentacle(uint32_t slot);
    // State 4, and its tip turret parked, when active.
    void ParkTentacle(uint32_t slot);
    void StopTentacle(uint32_t slot);
    void DestroyTentacle(uint32_t slot);
    void AimTentacle(uint32_t slot, double targetX, double targetY, double targetVelocityX, double targetVelocityY);
    void StepTentacle(uint32_t slot, double x, double y, double velocityX, double velocityY, double angle,
                      double height);
    void DrawTentacle(const ViewTransform& view, uint32_t slot);
    void DrawTentacle(const ViewTransform& view, uint32_t slot, PlayFieldTransform mode, double intensity);

    Turret turrets[kSlots];
    // The world's effects, lent before Initialize to the turrets and tentacles.
    const EffectPools* effects = nullptr;
    // The world's generator, lent before Initialize to the same.
    RandomGenerator* random = nullptr;
    Tentacle tentacles[kSlots];
};
