// The turrets a ground unit carries: started from their slots, placed with the
// body or the top every step, woken and parked together as the player comes
// and goes, and destroyed one by one as the unit's hit points fall.
#include <cstdint>

#include "GroundUnit.h"

namespace {

constexpr double kDegrees = 0.017453292519943295;

} // namespace

void GroundUnit::InitializeTurrets()
{
    for (Turret& turret : turrets)
    {
        turret.effects = effects;
        turret.random = random;
        turret.tables = tables;
        turret.Initialize();
    }
}

bool GroundUnit::StartSlotTurret(uint32_t i)
{
    // The mounting point given here is the slot's offset; the next placement moves the turret.
    return turrets[i].StartTurret(record.turretID[i], record.turretX[i], record.turretY[i], speed * headingSin,
                                  speed * headingCos, record.turretAngle[i] * kDegrees, topHeading, height,
                                  Projectile::kProjectileOwnerGroundEnemy);
}

void GroundUnit::StopSlotTurret(uint32_t i)
{
    if (turrets[i].active != 0)
        turrets[i].state = Turret::kInactive;
}

void GroundUnit::MoveSlotTurret(uint32_t i)
{
    const TurretSlot& slot = turretSlots[i];
    if (slot.started != 0)
        turrets[i].UpdateProperties(slot.x, slot.y, velocityX, velocityY, slot.heading, height);
}

void GroundUnit::ActivateSlotTurret(uint32_t i)
{
    if (turretSlots[i].started != 0)
        turrets[i].Activate();
}

void GroundUnit::ParkSlotTurret(uint32_t i)
{
    if (turretSlots[i].started != 0 && turrets[i].active != 0)
        turrets[i].Park();
}

void GroundUnit::AimSlotTurret(uint32_t i)
{
    if (turretSlots[i].started != 0)
        turrets[i].SetTarget(playerX, playerY, playerVelocityX, playerVelocityY);
}

void GroundUnit::UpdateSlotTurret(uint32_t i)
{
    if (turretSlots[i].started != 0)
        turrets[i].Update();
}

void GroundUnit::DestroySlotTurret(uint32_t i)
{
    turrets[i].Destroy();
}

void GroundUnit::DrawSlotTurret(const ViewTransform& view, uint32_t i)
{
    // A turret whose start failed neither updates nor draws.
    if (turretSlots[i].started != 0)
        turrets[i].Draw(view);
}

void GroundUnit::ControlTurrets()
{
    // Every turret of a unit wakes and sleeps with the others: the tests do
    // not depend on the slot.
    const double dx = playerX - x, dy = playerY - y;
    const double d2 = awarenessOverride != 0 ? 0.0 : dx * dx + dy * dy;
    const bool outside = !InsideCarrierZone(x, y);
    const bool wereAwake = turretsAwake != 0;
    for (uint32_t i = 0; i < GroundUnitLayout::kTurrets; i++)
    {
        if (record.turretFlag[i] != 1)
            continue;
        const TurretSlot& slot = turretSlots[i];
        if (!wereAwake)
        {
            if (slot.destroyed == 0 && d2 < awarenessDistanceSquared && outside)
            {
                turretsAwake = 1;
                ActivateSlotTurret(i);
            }
        }
        else if (slot.destroyed == 0)
        {
            if (d2 <= awarenessDistanceSquared && outside)
                AimSlotTurret(i);
            else
            {
                turretsAwake = 0;
                ParkSlotTurret(i);
            }
        }
        MoveSlotTurret(i);
        UpdateSlotTurret(i);
    }
}
