// Homing missiles do not choose their own targets: once a world step, before
// anything moves, the projectile pool is walked and every homing missile that
// has lost or never had a target is given the nearest one it can acquire. A
// missile of the player's side chooses among the enemies, one of the enemies'
// side only the controlled aircraft. The same walk decides whether the HUD's
// incoming-missile placard shows.
#pragma once

struct World;

// The walk over the world's projectiles. The world's hit group keeps what
// it finds: `incomingMissile`, set by each active enemy missile that
// announces itself and did not ask for a target on this step, and
// `controlledAircraftTargetable`, whether an enemy missile may lock on the
// controlled aircraft (refreshed at the start of every walk: an aircraft
// flying under control, not in a warp; enemy missiles read it through their
// lock).
void UpdateProjectileTargetting(World& w);
