// The hit feedback of the player's ship: every hit on the controlled ship is
// reported here with its damage, right after the ship has taken it.
//
// It starts or strengthens the red damage flash that the information panel
// draws and fades (the world panel's damageDisplay*): a hit that leaves the
// shield at 95 % or more shows no flash; a harder one raises what is left of
// the running flash by the damage weighed against the shield, up to 1.5. Once
// a lost aircraft has gone, a hit shows the full flash and billboard event 2.
// The report (the last damage, the time and a count) is kept in the world
// (`hitReport`) for the tests.
#pragma once

#include <cstdint>

#include "World.h"

void PlayerShipDamaged(World& w, World::Panel& panel, double damage);
