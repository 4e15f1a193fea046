/*
 * Passes the boss's orders to one turret or tentacle, chosen by slot, and checks the slot before
 * the arrays are touched. An order for a slot out of range does nothing, and a question or start
 * returns false. The effects and generator pointers must be set before Initialize, which copies
 * them into each mount. After that a mount is started, then aimed and stepped, with its own class
 * doing the work. Turrets and tentacles follow the same pattern but share no slots: turret 2 and
 * tentacle 2 are unrelated.
 */
#include "GroundBossMounts.h"

#include "Logger.h"

void GroundBossMounts::Initialize(Collisions* field, const WorldTables* tables)
{
    // A turret that cannot bind its services stays unstarted; the boss goes on.
    for (Turret& turret : turrets)
    {
        // The pointers go in before the mount's own Initialize, so it can already use them. They
        // are copies: changing the members here later does not reach the mounts.
        turret.effects = effects;
        turret.random = random;
        turret.tables = tables;
        turret.Initialize();
    }
    for (Tentacle& tentacle : tentacles)
    {
        tentacle.effects = effects;
        tentacle.random = random;
        // Only the tentacles get the collision field from here.
        tentacle.collisions = field;
        tentacle.tables = tables;
        tentacle.Initialize();
    }
}

void GroundBossMounts::SetTentacleIdentifier(uint32_t slot, uint32_t identifier)
{
    if (slot < kSlots)
        tentacles[slot].collisionIdentifier = identifier;
}

bool GroundBossMounts::StartTurret(uint32_t slot, uint32_t resourceID, double x, double y, double velocityX,
                                   double velocityY, double carrierHeading, double gunHeading, double height)
{
    // The slot test comes first and stops the expression, so slot 8 returns false without reading
    // past the array. The owner constant marks the shots as a ground enemy's.
    return slot < kSlots && turrets[slot].StartTurret(resourceID, x, y, velocityX, velocityY, carrierHeading,
                                                      gunHeading, height, Projectile::kProjectileOwnerGroundEnemy);
}

bool GroundBossMounts::TurretActive(uint32_t slot) const
{
    return slot < kSlots && turrets[slot].active != 0;
}

void GroundBossMounts::ActivateTurret(uint32_t slot)
{
    // Passed on whether or not the turret is active; only the slot is checked here.
    if (slot < kSlots)
        turrets[slot].Activate();
}

void GroundBossMounts::ParkTurret(uint32_t slot)
{
    if (slot < kSlots)
        turrets[slot].Park();
}

void GroundBossMounts::StopTurret(uint32_t slot)
{
    // Writes the state alone and leaves the active flag as it is, so TurretActive can still answer
    // true right after this call.
    if (slot < kSlots && turrets[slot].active != 0)
        turrets[slot].state = Turret::kInactive;
}

void GroundBossMounts::DestroyTurret(uint32_t slot)
{
    if (slot < kSlots)
        turrets[slot].Destroy();
}

void GroundBossMounts::AimTurret(uint32_t slot, double targetX, double targetY, double targetVelocityX,
                                 double targetVelocityY)
{
    if (slot < kSlots)
        turrets[slot].SetTarget(targetX, targetY, targetVelocityX, targetVelocityY);
}

// The placement must come before Update, so that the turret acts from where the boss is in this
// step and not the last.
void GroundBossMounts::StepTurret(uint32_t slot, double x, double y, double velocityX, double velocityY,
                                  double angle, double height)
{
    if (slot >= kSlots || turrets[slot].active == 0)
        return;
    turrets[slot].UpdateProperties(x, y, velocityX, velocityY, angle, height);
    turrets[slot].Update();
}

void GroundBossMounts::DrawTurret(const ViewTransform& view, uint32_t slot)
{
    // No test of the active flag here: the turret's Draw is called for any valid slot.
    if (slot < kSlots)
        turrets[slot].Draw(view);
}

void GroundBossMounts::DrawTurret(const ViewTransform& view, uint32_t slot, PlayFieldTransform mode, double intensity)
{
    if (slot < kSlots)
        turrets[slot].Draw(view, mode, intensity);
}

bool GroundBossMounts::StartTentacle(uint32_t slot, uint32_t resourceID, double x, double y, double velocityX,
                                     double velocityY, double heading, double height)
{
    // Takes a single heading, where a turret's start takes the carrier's and the gun's apart.
    return slot < kSlots && tentacles[slot].StartTentacle(resourceID, x, y, velocityX, velocityY, heading, height,
                                                          Projectile::kProjectileOwnerGroundEnemy);
}

bool GroundBossMounts::TentacleActive(uint32_t slot) const
{
    return slot < kSlots && tentacles[slot].active != 0;
}

bool GroundBossMounts::TentacleHasHitPoints(uint32_t slot) const
{
    // Tests the maximum, not the hit points left, and does not ask whether the tentacle is active.
    // A maximum of exactly zero counts as none.
    return slot < kSlots && tentacles[slot].maximumHitPoints > 0.0f;
}

void GroundBossMounts::ActivateTentacle(uint32_t slot)
{
    if (slot < kSlots)
        tentacles[slot].Activate();
}

void GroundBossMounts::ParkTentacle(uint32_t slot)
{
    if (slot >= kSlots || tentacles[slot].active == 0)
        return;
    tentacles[slot].Park();
    // The tip turret is a Turret of its own inside the tentacle, so it gets its own call.
    tentacles[slot].turret.Park();
}

void GroundBossMounts::StopTentacle(uint32_t slot)
{
    // Sets only the tentacle's state; unlike ParkTentacle, this does not touch the tip turret.
    if (slot < kSlots && tentacles[slot].active != 0)
        tentacles[slot].state = Tentacle::kInactive;
}

void GroundBossMounts::DestroyTentacle(uint32_t slot)
{
    if (slot < kSlots)
        tentacles[slot].Destroy();
}

void GroundBossMounts::AimTentacle(uint32_t slot, double targetX, double targetY, double targetVelocityX,
                                   double targetVelocityY)
{
    if (slot < kSlots)
        tentacles[slot].SetTarget(targetX, targetY, targetVelocityX, targetVelocityY);
}

void GroundBossMounts::StepTentacle(uint32_t slot, double x, double y, double velocityX, double velocityY,
                                    double angle, double height)
{
    if (slot >= kSlots || tentacles[slot].active == 0)
        return;
    // Same order as for a turret: the new mounting point first, then the step that works from it.
    tentacles[slot].UpdateProperties(x, y, velocityX, velocityY, angle, height);
    tentacles[slot].Update();
}

void GroundBossMounts::DrawTentacle(const ViewTransform& view, uint32_t slot)
{
    if (slot < kSlots)
        tentacles[slot].Draw(view);
}

void GroundBossMounts::DrawTentacle(const ViewTransform& view, uint32_t slot, PlayFieldTransform mode, double intensity)
{
    // The caller's transform mode and intensity are handed on unchanged; the shorter overload
    // leaves both to the tentacle.
    if (slot < kSlots)
        tentacles[slot].Draw(view, mode, intensity);
}
