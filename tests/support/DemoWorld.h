// The demo scenario's first level as the game builds it, for tests and
// benchmarks that need the whole world: the data folder of the build tree is
// loaded once per process, a new game is begun on level 1 and its world built
// from a fixed clock and seed, and the pools can be filled around the
// controlled aircraft. Sprites get their textures when a GL context is current
// at the load. Free of any test framework.
#pragma once

#include <cstdint>

class Projectile;
struct ModeLoop;

namespace demo_world {

// The start-up's global objects, made once per process as the program makes
// them once (a second start-up of them is refused): every test program's
// suites share this one.
bool ProgramGlobals();
// The mode loop the start-up's global objects were given (the load screen
// draws the frames between a load's records in it), as the program's one.
ModeLoop& ProgramLoop();
// Loads the demo scenario from "Orvex Saltra Data" (once, and again when
// another suite unloaded it or when it was loaded without the drawing context
// now current); false when it cannot. With `interface`, first what the
// start-up sets up for drawing (once per process): the interface sheets, the
// text renderer, faders, item indicator, warp nexus and billboard.
bool Load(bool interface = false);
// Takes the scenario's data back (silencing what it may still be playing),
// whoever loaded it: a suite that loads the scenario its own way starts with
// this, so that it reads none of the demo's changes to the data.
void Unload();
// Whether a sound plays (a free channel, the repeat guard's history, the
// category's last picks) decides whether it draws on the shared random
// numbers, and a speech or placard keeps its times on the game clock, which
// only moves forward in the game but starts again at each test's level: each
// level of a test starts the sound player and the HUD as a fresh program would.
void SoundPlayerAtStart();
// A new game on level 1 (or the level of index `levelIndex`, 0 the first)
// with its world built from `seed` (the sound player and the HUD at their
// start); false when it cannot start.
bool StartLevel(int64_t seed, int32_t levelIndex = 0);
// The shared context acquired at `width` x `height` on a shown window, the
// demo scenario loaded with its interface, the display at that size, level
// `levelIndex` started from seed 5 and run 100 world steps, as the frame
// benchmarks draw it. The reason when any of it fails, else nullptr.
const char* StartShownLevel(uint32_t width, uint32_t height, int32_t levelIndex);
// Fills the particle pool to what it hands out and the projectile pool to its
// capacity around the controlled aircraft, and starts `enemies` enemy aircraft
// and `debris` pieces of debris near it. Kinds that live long are used, so
// the pools stay full while the world runs.
void FillPools(uint32_t enemies, uint32_t debris);
// The pool's next projectile slot, emptied and initialized for a test to
// fill as it likes (active, nothing else set): the slot keeps its services
// and place in the pool, so the game's own projectiles in it later find
// them. None when the pool is full.
Projectile* BareShot();
// Live projectiles of the pool.
uint32_t LiveProjectiles();

} // namespace demo_world

namespace demo_world {

// The display and game area the running game would take from a chosen mode
// of width x height: the ship's normal display point at its centre.
void UseDisplaySize(uint32_t width, uint32_t height);
// The menu screens' display of width x height as the start-up sets it: the
// display above, the screen size, the dialogs' place, and the dialogs and
// menu background read from the build tree's data. False when the dialogs
// or the background cannot be set up.
bool UseMenuDisplay(uint32_t width, uint32_t height);
// The screen projection over the whole width x height, and the drawing
// buffer's game area, which the dialogs map their controls through.
void UseWholeDrawingBuffer(uint32_t width, uint32_t height);

} // namespace demo_world
