// The turrets a ground unit carries: started from their slots, placed with the
// body or the top every step, woken and parked together as the player comes
// and goes, and destroyed one by one as the unit's hit points fall.
//
// The turret family is not part of the game yet: a slot's turret does not
// start, so the slot stays unstarted (counted as destroyed for the
// thresholds) and nothing of it updates or draws.
#include <cstdint>

#include "GroundUnit.h"
#include "Logger.h"

void GroundUnit::InitializeTurrets() {}

bool GroundUnit::StartSlotTurret(uint32_t)
{
    LOG_MESSAGE("The turrets are not built yet; the ground unit's turret slot stays empty.");
    return false;
}

void GroundUnit::StopSlotTurret(uint32_t) {}
void GroundUnit::MoveSlotTurret(uint32_t) {}
void GroundUnit::ActivateSlotTurret(uint32_t) {}
void GroundUnit::ParkSlotTurret(uint32_t) {}
void GroundUnit::AimSlotTurret(uint32_t) {}
void GroundUnit::UpdateSlotTurret(uint32_t) {}
void GroundUnit::DestroySlotTurret(uint32_t) {}
void GroundUnit::DrawSlotTurret(uint32_t) {}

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
