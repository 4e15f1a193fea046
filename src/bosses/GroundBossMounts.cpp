// The turrets are real; tentacles are a family still to come: no tentacle
// starts, so a ground boss carries none and is never shielded by one. Their
// start logs that once per call; everything else has nothing to act on.
#include "GroundBossMounts.h"

#include "Logger.h"

void GroundBossMounts::Initialize()
{
    // A turret that cannot bind its services stays unstarted; the boss goes on.
    for (Turret& turret : turrets)
        turret.Initialize();
}

void GroundBossMounts::SetTentacleIdentifier(uint32_t, uint32_t) {}

bool GroundBossMounts::StartTurret(uint32_t slot, uint32_t resourceID, double x, double y, double velocityX,
                                   double velocityY, double carrierHeading, double gunHeading, double height)
{
    return slot < kSlots && turrets[slot].StartTurret(resourceID, x, y, velocityX, velocityY, carrierHeading,
                                                      gunHeading, height, Projectile::kProjectileOwnerGroundEnemy);
}

bool GroundBossMounts::TurretActive(uint32_t slot) const
{
    return slot < kSlots && turrets[slot].active != 0;
}

void GroundBossMounts::ActivateTurret(uint32_t slot)
{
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

void GroundBossMounts::StepTurret(uint32_t slot, double x, double y, double velocityX, double velocityY,
                                  double angle, double height)
{
    if (slot >= kSlots || turrets[slot].active == 0)
        return;
    turrets[slot].UpdateProperties(x, y, velocityX, velocityY, angle, height);
    turrets[slot].Update();
}

void GroundBossMounts::DrawTurret(uint32_t slot)
{
    if (slot < kSlots)
        turrets[slot].Draw();
}

void GroundBossMounts::DrawTurret(uint32_t slot, PlayFieldTransform mode, double intensity)
{
    if (slot < kSlots)
        turrets[slot].Draw(mode, intensity);
}

bool GroundBossMounts::StartTentacle(uint32_t, uint32_t, double, double, double, double, double, double)
{
    LOG_MESSAGE("Tentacles are not built yet; the ground boss carries none.");
    return false;
}
bool GroundBossMounts::TentacleActive(uint32_t) const
{
    return false;
}
bool GroundBossMounts::TentacleHasHitPoints(uint32_t) const
{
    return false;
}
void GroundBossMounts::ActivateTentacle(uint32_t) {}
void GroundBossMounts::ParkTentacle(uint32_t) {}
void GroundBossMounts::StopTentacle(uint32_t) {}
void GroundBossMounts::DestroyTentacle(uint32_t) {}
void GroundBossMounts::AimTentacle(uint32_t, double, double, double, double) {}
void GroundBossMounts::StepTentacle(uint32_t, double, double, double, double, double, double) {}
void GroundBossMounts::DrawTentacle(uint32_t) {}
void GroundBossMounts::DrawTentacle(uint32_t, PlayFieldTransform, double) {}
