#include "World.h"

#include "WorldFamilies.h"

World world;

namespace {

// One level's part of the world: what the level build starts afresh.
void FreshLevel(World& w)
{
    const World::Step step = w.step;
    w.step = {};
    // The pause time and the once-per-game warning are not the level's.
    w.step.gamePauseTime = step.gamePauseTime;
    w.step.skipShootGoodyWarning = step.skipShootGoodyWarning;
    w.hits = {};
    w.specials = {};
    SpriteImage* const swoosh = w.megaBall.goodyMegaBallSwooshImage;
    w.megaBall = {};
    w.megaBall.goodyMegaBallSwooshImage = swoosh;
    w.megaBomb = {};
    w.warp = {};
    w.script = {};
}

} // namespace

void FreshWorld(World& w, WorldStart start)
{
    if (start == WorldStart::NewLevel)
    {
        FreshLevel(w);
        return;
    }
    w.requests = {};
    w.step = {};
    w.specials = {};
    w.megaBall = {};
    w.megaBomb = {};
    w.warp = {};
    w.view = {};
    w.panel = {};
    w.hits = {};
    w.tutorial = {};
    w.script = {};
    w.texts = {};
    w.hud.ResetPlay();
    // The families' pools and overlays (aircraft, shots, debris, particles,
    // bosses, billboard …) and the cached pointers into the scenario's data.
    ResetWorldFamilies();
    if (start == WorldStart::Unload)
    {
        w.inventory.Empty();
        w.radar.Forget();
    }
}
