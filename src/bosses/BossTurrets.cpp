// The turret mounts of an air boss.
//
// The turret family is not built yet: a slot's turret never starts (its
// started flag stays clear, as for a turret whose start failed), so it loses
// no threshold, is never destroyed by damage and draws nothing.
#include "Boss.h"
#include "Logger.h"

void Boss::StartTurretSlot(uint32_t slot, bool)
{
    turretStarted[slot] = 0;
    LOG_FORMAT("The turret of boss slot %d is not started: turrets are not built yet.", static_cast<int>(slot));
}

void Boss::StopTurretSlot(uint32_t slot)
{
    turretStarted[slot] = 0;
}

void Boss::WakeTurret(uint32_t) {}

void Boss::ParkTurret(uint32_t) {}

void Boss::AimTurret(uint32_t) {}

void Boss::StepTurret(uint32_t) {}

void Boss::DestroyTurret(uint32_t) {}

void Boss::DrawTurret(uint32_t, bool) {}
