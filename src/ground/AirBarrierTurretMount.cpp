/*
 * Passes the air barrier's orders for a slot number on to the turret held at that index; an index
 * of 8 or more does nothing or gives false. The effects, generator and tables must be set before
 * Initialize, which hands them to each turret. From then on the barrier writes a slot's place and
 * heading, and Start and Place read the slot when they run, so it must be up to date before either
 * call.
 */
#include "AirBarrierTurretMount.h"

void AirBarrierTurretMount::Initialize()
{
    for (uint32_t i = 0; i < kSlots; i++)
    {
        slots[i] = Slot{};
        // A turret that cannot bind its services simply never starts.
        turrets[i].effects = effects;
        turrets[i].random = random;
        turrets[i].tables = tables;
        turrets[i].Initialize();
    }
}

bool AirBarrierTurretMount::Start(uint32_t i, uint32_t turretID, uint32_t, double velocityX, double velocityY,
                                  double mountAngle, double topHeading, double altitude)
{
    if (i >= kSlots)
        return false;
    const Slot& slot = slots[i];
    return turrets[i].StartTurret(turretID, slot.x, slot.y, velocityX, velocityY, mountAngle, topHeading, altitude,
                                  Projectile::kProjectileOwnerGroundEnemy);
}

void AirBarrierTurretMount::Stop(uint32_t i)
{
    // Only an active turret has its state overwritten; in an idle slot the state stays as it was.
    if (i < kSlots && turrets[i].active != 0)
        turrets[i].state = Turret::kInactive;
}

void AirBarrierTurretMount::Activate(uint32_t i)
{
    if (i < kSlots)
        turrets[i].Activate();
}

void AirBarrierTurretMount::Park(uint32_t i)
{
    if (i < kSlots && turrets[i].active != 0)
        turrets[i].Park();
}

void AirBarrierTurretMount::Aim(uint32_t i, double targetX, double targetY, double targetVX, double targetVY)
{
    if (i < kSlots)
        turrets[i].SetTarget(targetX, targetY, targetVX, targetVY);
}

void AirBarrierTurretMount::Place(uint32_t i, double velocityX, double velocityY, double altitude)
{
    if (i >= kSlots)
        return;
    const Slot& slot = slots[i];
    // The new place goes in before the turret's own step, so that step works from where the
    // barrier stands now.
    turrets[i].UpdateProperties(slot.x, slot.y, velocityX, velocityY, slot.heading, altitude);
    turrets[i].Update();
}

void AirBarrierTurretMount::Destroy(uint32_t i)
{
    if (i < kSlots)
        turrets[i].Destroy();
}

void AirBarrierTurretMount::Draw(const ViewTransform& view, uint32_t i)
{
    if (i >= kSlots)
        return;
    // The shadow goes first so that the turret is painted over it.
    turrets[i].DrawShadow(view);
    turrets[i].Draw(view);
}

void AirBarrierTurretMount::Draw(const ViewTransform& view, uint32_t i, PlayFieldTransform mode, double intensity,
                                 double shadowIntensity)
{
    if (i >= kSlots)
        return;
    turrets[i].DrawShadow(view, shadowIntensity);
    turrets[i].Draw(view, mode, intensity);
}

bool AirBarrierTurretMount::IsActive(uint32_t i) const
{
    return i < kSlots && turrets[i].active != 0;
}
