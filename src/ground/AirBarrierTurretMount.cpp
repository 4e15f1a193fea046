#include "AirBarrierTurretMount.h"

// No turret family yet: no slot's turret starts, so every slot stays not
// alive and the barrier carries no guns.

void AirBarrierTurretMount::Initialize()
{
    for (Slot& slot : slots)
        slot = Slot{};
}

bool AirBarrierTurretMount::Start(uint32_t, uint32_t, uint32_t, double, double, double, double, double)
{
    return false;
}

void AirBarrierTurretMount::Stop(uint32_t) {}
void AirBarrierTurretMount::Activate(uint32_t) {}
void AirBarrierTurretMount::Park(uint32_t) {}
void AirBarrierTurretMount::Aim(uint32_t, double, double, double, double) {}
void AirBarrierTurretMount::Place(uint32_t, double, double, double) {}
void AirBarrierTurretMount::Destroy(uint32_t) {}
void AirBarrierTurretMount::Draw(uint32_t) {}
void AirBarrierTurretMount::Draw(uint32_t, PlayFieldTransform, double, double) {}

bool AirBarrierTurretMount::IsActive(uint32_t) const
{
    return false;
}
