// Homing missiles do not choose their own targets: once a world step, before
// anything moves, the projectile pool is walked and every homing missile that
// has lost or never had a target is given the nearest one it can acquire. A
// missile of the player's side chooses among the enemies, one of the enemies'
// side only the controlled aircraft. The same walk decides whether the HUD's
// incoming-missile placard shows.
#pragma once

#include <cstdint>

// Set during the walk by each active enemy missile that announces itself and
// did not ask for a target on this step.
extern int32_t& incomingMissile;
// Whether an enemy missile may lock on the controlled aircraft: refreshed at
// the start of every walk (an aircraft flying under control, not in a warp).
// Enemy missiles read it through their lock.
extern uint32_t& controlledAircraftTargetable;

void UpdateProjectileTargetting();
