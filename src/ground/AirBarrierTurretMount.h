// The eight turret slots an air barrier carries: per slot whether its turret
// started, where it sits and faces, the hit-point threshold below which it is
// destroyed and whether it was, and the turret itself, held by value.
//
// The barrier decides when a slot starts, wakes, parks, is aimed, placed,
// destroyed and drawn; the mount turns each decision into the turret's own
// operations, so the barrier's rules read the same whatever the turret does.
#pragma once

#include <cstdint>

#include "EffectPools.h"
#include "PlayFieldTransform.h"
#include "Turret.h"

struct RandomGenerator;

class AirBarrierTurretMount
{
public:
    static constexpr uint32_t kSlots = 8;
    // The owner code a turret gets from an air barrier.
    static constexpr uint32_t kOwnerAirBarrier = 3;

    struct Slot
    {
        int32_t alive = 0; // its turret started
        double x = 0, y = 0, heading = 0;
        double threshold = 0;
        int32_t destroyed = 0;
    };

    // Prepares the turrets once (the pool's start-up).
    void Initialize();
    // Starts slot i's turret of the record `turretID` (at `turretIndex` of the
    // turret manager) and
    // gives it its place and heading; false when it could not start.
    bool Start(uint32_t i, uint32_t turretID, uint32_t turretIndex, double velocityX, double velocityY, double mountAngle,
               double topHeading, double altitude);
    // Takes a still active turret of slot i out of play (state 0).
    void Stop(uint32_t i);
    void Activate(uint32_t i);
    // Parks an active turret: state 4, its weapon deactivated.
    void Park(uint32_t i);
    void Aim(uint32_t i, double targetX, double targetY, double targetVX, double targetVY);
    // The slot's placement for this step, then the turret's own update.
    void Place(uint32_t i, double velocityX, double velocityY, double altitude);
    void Destroy(uint32_t i);
    void Draw(const ViewTransform& view, uint32_t i);
    void Draw(const ViewTransform& view, uint32_t i, PlayFieldTransform mode, double intensity, double shadowIntensity);
    bool IsActive(uint32_t i) const;

    Slot slots[kSlots];
    Turret turrets[kSlots];
    // The world's effects, lent before Initialize to the turrets.
    const EffectPools* effects = nullptr;
    // The world's generator, lent before Initialize to the same.
    RandomGenerator* random = nullptr;
    // The world's read-only table, handed before Initialize to the same.
    const WorldTables* tables = nullptr;
};
