// The demo scenario's first level as the game builds it, for tests and
// benchmarks that need the whole world: the data folder of the build tree is
// loaded once per process, a new game is begun on level 1 and its world built
// from a fixed clock and seed, and the pools can be filled around the
// controlled aircraft. Sprites get their textures when a GL context is current
// at the load. Free of any test framework.
#pragma once

#include <cstdint>

namespace demo_world {

// Loads the demo scenario from "Orvex Saltra Data" (once); false when it cannot.
bool Load();
// Takes the scenario's data back (silencing what it may still be playing).
void Unload();
// A new game on level 1 with its world built from `seed`; false when it cannot start.
bool StartLevel(int64_t seed);
// Fills the particle pool to what it hands out and the projectile pool to its
// capacity around the controlled aircraft, and starts `enemies` enemy aircraft
// and `debris` pieces of debris near it. Kinds that live long are used, so
// the pools stay full while the world runs.
void FillPools(uint32_t enemies, uint32_t debris);
// Live projectiles of the pool.
uint32_t LiveProjectiles();

} // namespace demo_world
