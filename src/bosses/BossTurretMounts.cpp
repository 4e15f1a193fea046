// The turret mounts of an air boss: each slot of the record with its flag
// set carries a turret on the airborne enemies' side, placed every step at
// the slot's offset in the boss frame and turned with the boss. A turret
// whose start fails keeps its slot's started flag clear: it loses no
// threshold and is never destroyed by damage.
#include "BossTurretMounts.h"

#include "Boss.h"
#include "PlayerAircraft.h"
#include "PlayerAircraftList.h"
#include "Turret.h"

namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180.0;

} // namespace

void BossTurretMounts::UpdateTurretsAndAwareness(Boss& boss)
{
    double px = 0, py = 0;
    if (boss.playerAircraftList != nullptr && boss.playerAircraftList->controlledAircraft != nullptr)
        px = boss.playerAircraftList->controlledAircraft->x, py = boss.playerAircraftList->controlledAircraft->y;
    const double d2 = (boss.x - px) * (boss.x - px) + (boss.y - py) * (boss.y - py);
    const BossPropertiesResource& p = boss.properties;
    if (turretsAwake == 0)
    {
        for (uint32_t slot = 0; slot < Boss::kTurretSlots; slot++)
            if (p.turretFlag[slot] == 1 && turretDestroyed[slot] == 0 && d2 < boss.awarenessDistanceSquared)
            {
                turretsAwake = 1;
                WakeTurret(slot);
            }
    }
    else
    {
        for (uint32_t slot = 0; slot < Boss::kTurretSlots; slot++)
        {
            if (p.turretFlag[slot] != 1 || turretDestroyed[slot] != 0)
                continue;
            if (d2 <= boss.awarenessDistanceSquared)
                AimTurret(boss, slot);
            else
            {
                turretsAwake = 0;
                ParkTurret(slot);
            }
        }
    }
    for (uint32_t slot = 0; slot < Boss::kTurretSlots; slot++)
        if (p.turretFlag[slot] == 1)
            StepTurret(boss, slot);
}

void BossTurretMounts::RestTurret(uint32_t slot)
{
    if (turrets[slot].active != 0)
        turrets[slot].state = Turret::kInactive;
}

void BossTurretMounts::StartTurretSlot(Boss& boss, uint32_t slot)
{
    Turret& turret = turrets[slot];
    const BossPropertiesResource& p = boss.properties;
    RestTurret(slot);
    turretStarted[slot] = 0;
    if (!turret.StartTurret(p.turretID[slot], p.turretX[slot], p.turretY[slot], boss.speed * boss.headingSin,
                            boss.speed * boss.headingCos, p.turretAngle[slot] * kDegrees, boss.heading,
                            p.turretAltitude[slot], Projectile::kProjectileOwnerAirEnemy))
        return;
    turretStarted[slot] = 1;
    // Laid out at its mount at once, so that nothing draws it at the slot's
    // offset from the map's origin before the boss's first step.
    double wx = 0, wy = 0;
    boss.FramePoint(p.turretX[slot], p.turretY[slot], &wx, &wy);
    turret.UpdateProperties(wx, wy, boss.velocityX, boss.velocityY, boss.heading + p.turretAngle[slot] * kDegrees,
                            p.turretAltitude[slot]);
    turret.Activate();
}

void BossTurretMounts::StopTurretSlot(uint32_t slot)
{
    turretStarted[slot] = 0;
    RestTurret(slot);
}

void BossTurretMounts::WakeTurret(uint32_t slot)
{
    turrets[slot].Activate();
}

void BossTurretMounts::ParkTurret(uint32_t slot)
{
    if (turrets[slot].active != 0)
        turrets[slot].Park();
}

void BossTurretMounts::AimTurret(Boss& boss, uint32_t slot)
{
    turrets[slot].SetTarget(boss.goalX, boss.goalY, boss.targetVelocity[0], boss.targetVelocity[1]);
}

void BossTurretMounts::StepTurret(Boss& boss, uint32_t slot)
{
    Turret& turret = turrets[slot];
    turret.UpdateProperties(turretWorldX[slot], turretWorldY[slot], boss.velocityX, boss.velocityY,
                            turretWorldAngle[slot], boss.properties.turretAltitude[slot]);
    turret.Update();
}

void BossTurretMounts::DestroyTurret(uint32_t slot)
{
    turrets[slot].Destroy();
}

void BossTurretMounts::DrawTurret(Boss& boss, const ViewTransform& view, uint32_t slot, bool arriving)
{
    if (arriving)
        turrets[slot].Draw(view, PlayFieldFade, boss.arrivalFactor);
    else
        turrets[slot].Draw(view);
}

bool BossTurretMounts::InitializeTurrets(Boss& boss)
{
    for (uint32_t slot = 0; slot < Boss::kTurretSlots; slot++)
    {
        turrets[slot].effects = boss.effects;
        turrets[slot].random = boss.random;
        turrets[slot].tables = boss.tables;
        if (!turrets[slot].Initialize())
            return false;
        turretStarted[slot] = 0;
    }
    return true;
}
