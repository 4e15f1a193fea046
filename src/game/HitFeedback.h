// The hit feedback of the player's ship: every hit on the controlled ship is
// reported here with its damage, right after the ship has taken it.
//
// The red damage flash that the information panel draws from it is not built
// yet: the report is kept (the last damage, the time and a count) for it.
#pragma once

#include <cstdint>

struct PlayerHitReport
{
    uint32_t hits = 0;
    double lastDamage = 0.0;
    double lastTime = 0.0;
};
extern PlayerHitReport playerHitReport;

void PlayerShipDamaged(double damage);
