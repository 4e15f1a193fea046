// Turrets and tentacles are a family still to come: no turret or tentacle
// starts, so a ground boss carries none and is never shielded by one. The
// starts log that once per call; everything else has nothing to act on.
#include "GroundBossMounts.h"

#include "Logger.h"

void GroundBossMounts::Initialize() {}
void GroundBossMounts::SetTentacleIdentifier(uint32_t, uint32_t) {}

bool GroundBossMounts::StartTurret(uint32_t, uint32_t, double, double, double, double, double, double, double)
{
    LOG_MESSAGE("Turrets are not built yet; the ground boss carries none.");
    return false;
}
bool GroundBossMounts::TurretActive(uint32_t) const
{
    return false;
}
void GroundBossMounts::ActivateTurret(uint32_t) {}
void GroundBossMounts::ParkTurret(uint32_t) {}
void GroundBossMounts::StopTurret(uint32_t) {}
void GroundBossMounts::DestroyTurret(uint32_t) {}
void GroundBossMounts::AimTurret(uint32_t, double, double, double, double) {}
void GroundBossMounts::StepTurret(uint32_t, double, double, double, double, double, double) {}
void GroundBossMounts::DrawTurret(uint32_t) {}
void GroundBossMounts::DrawTurret(uint32_t, PlayFieldTransform, double) {}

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
