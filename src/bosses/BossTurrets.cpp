// The turret mounts of an air boss: each slot of the record with its flag
// set carries a turret on the airborne enemies' side, placed every step at
// the slot's offset in the boss frame and turned with the boss. A turret
// whose start fails keeps its slot's started flag clear: it loses no
// threshold and is never destroyed by damage.
#include "Boss.h"
#include "Turret.h"

namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180.0;

} // namespace

void Boss::RestTurret(uint32_t slot)
{
    if (turrets[slot].active != 0)
        turrets[slot].state = Turret::kInactive;
}

void Boss::StartTurretSlot(uint32_t slot)
{
    Turret& turret = turrets[slot];
    const BossPropertiesResource& p = properties;
    RestTurret(slot);
    turretStarted[slot] = 0;
    if (!turret.StartTurret(p.turretID[slot], p.turretX[slot], p.turretY[slot], speed * headingSin,
                            speed * headingCos, p.turretAngle[slot] * kDegrees, heading, p.turretAltitude[slot],
                            Projectile::kProjectileOwnerAirEnemy))
        return;
    turretStarted[slot] = 1;
    // Laid out at its mount at once, so that nothing draws it at the slot's
    // offset from the map's origin before the boss's first step.
    double wx = 0, wy = 0;
    FramePoint(p.turretX[slot], p.turretY[slot], &wx, &wy);
    turret.UpdateProperties(wx, wy, velocityX, velocityY, heading + p.turretAngle[slot] * kDegrees,
                            p.turretAltitude[slot]);
    turret.Activate();
}

void Boss::StopTurretSlot(uint32_t slot)
{
    turretStarted[slot] = 0;
    RestTurret(slot);
}

void Boss::WakeTurret(uint32_t slot)
{
    turrets[slot].Activate();
}

void Boss::ParkTurret(uint32_t slot)
{
    if (turrets[slot].active != 0)
        turrets[slot].Park();
}

void Boss::AimTurret(uint32_t slot)
{
    turrets[slot].SetTarget(goalX, goalY, targetVelocity[0], targetVelocity[1]);
}

void Boss::StepTurret(uint32_t slot)
{
    Turret& turret = turrets[slot];
    turret.UpdateProperties(turretWorldX[slot], turretWorldY[slot], velocityX, velocityY, turretWorldAngle[slot],
                            properties.turretAltitude[slot]);
    turret.Update();
}

void Boss::DestroyTurret(uint32_t slot)
{
    turrets[slot].Destroy();
}

void Boss::DrawTurret(const ViewTransform& view, uint32_t slot, bool arriving)
{
    if (arriving)
        turrets[slot].Draw(view, PlayFieldFade, arrivalFactor);
    else
        turrets[slot].Draw(view);
}

bool Boss::InitializeTurrets()
{
    for (uint32_t slot = 0; slot < kTurretSlots; slot++)
    {
        turrets[slot].effects = effects;
        turrets[slot].random = random;
        if (!turrets[slot].Initialize())
            return false;
        turretStarted[slot] = 0;
    }
    return true;
}
