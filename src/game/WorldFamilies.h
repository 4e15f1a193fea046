// What a game leaves in the objects of the world's program part, emptied in
// their own storage as it was before the first game, in one call.
//
// An object keeps what a game changes beside the services its start-up wired
// in (timers, managers, settings): its pool of objects, the HUD's speech and
// placard, the overlays' entries and phases, and pointers into the loaded
// scenario (sprites of the billboard, the indicator, the warp nexus, the
// projectiles, the carrier; the placement layers' placements). ResetWorldFamilies clears all of that and keeps the
// wiring, the pools' buffers (nothing is allocated) and the scenario's
// records, so that a new game starts from what the first one found and an
// unloaded scenario leaves nothing behind that points into it.
//
// Not touched: the screen faders (they run between the screens, also across a
// game's start), the goody inventory and the rest of the game folder's own
// state (the game's start sets those), the map's terrain layers (each level
// build replaces them), and the saved-game manager's cached game (a resumed
// game starts from it).
#pragma once

struct World;

// The objects of `w`: the HUD, the overlays and effects that are no kind,
// then each kind's pool and placements by its row's reset (WorldKinds.h), in
// the order of the rows' reset ranks. Main thread; by FreshWorld at a new
// game and when the scenario is unloaded.
void ResetWorldFamilies(World& w);

// An overlay, or a pool with play state besides its objects, ends its play
// and keeps its wiring.
template <class Overlay>
void ResetOverlay(Overlay* overlay)
{
    overlay->ResetPlay();
}
