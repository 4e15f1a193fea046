// A world of a test's own beside the shared one, made and wired as the
// program makes and wires its world: on a read-only table of its own (a copy
// of the shared world's, counting into this world's statistics), the
// start-up's global objects made first (once per process), its pools wired
// (WireWorld) and, with a scenario loaded, its map layers set up from the
// first map (SetUpWorldLayers); the tutorial prompts off. Every member the world lends and calls is set: a test runs it
// as the game runs its own. Free of any test framework.
#pragma once

#include <memory>

#include "World.h"
#include "WorldTables.h"

struct WiredWorld
{
    WiredWorld();
    ~WiredWorld();
    WiredWorld(const WiredWorld&) = delete;
    WiredWorld& operator=(const WiredWorld&) = delete;

    std::unique_ptr<WorldTables> tables;
    std::unique_ptr<World> w;
};
