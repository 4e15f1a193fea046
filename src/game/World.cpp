#include "World.h"

#include "Transformation.h"
#include "GoodyEffects.h"
#include "IndicatorTargets.h"
#include "VideoTimer.h"
#include "WorldEffects.h"
#include "WorldFamilies.h"

World::World(WorldTables* tablesHandedIn)
    : effectPools(std::make_unique<WorldEffectPools>()), effects(effectPools->Table()),
      indicatorTargets(WorldIndicatorTargets(*this)), tables(tablesHandedIn)
{
    // The game's own answers until their owner puts others.
    sources.cachedGame = &SavedGameManagerCachedGame;
    sources.goodyPickUp = &PickUpGoody;
    // The level raises the at-once limits of this world's enemy pools.
    control.level.enemyAircraftPool = &enemyAircraftList;
    control.level.enemyHelicopterPool = &enemyHelicopterList;
}

World::~World() = default;

// The generator's state is the world's.
uint32_t& RandomNumber::currentSeed = world.random.currentSeed;
uint32_t& RandomNumber::numberCranks = world.random.numberCranks;

// The view's old names name the program's world's view.
double& Transformation::visibleAreaLeft = world.viewTransform.visibleAreaLeft;
double& Transformation::visibleAreaRight = world.viewTransform.visibleAreaRight;
double& Transformation::visibleAreaBottom = world.viewTransform.visibleAreaBottom;
double& Transformation::visibleAreaTop = world.viewTransform.visibleAreaTop;
double& Transformation::visibleAreaHalfWidth = world.viewTransform.visibleAreaHalfWidth;
double& Transformation::visibleAreaHalfHeight = world.viewTransform.visibleAreaHalfHeight;
double& Transformation::shipTargetX = world.viewTransform.shipTargetX;
double& Transformation::shipTargetY = world.viewTransform.shipTargetY;
double& Transformation::shipTargetDisplayX = world.viewTransform.shipTargetDisplayX;
double& Transformation::shipTargetDisplayY = world.viewTransform.shipTargetDisplayY;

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
    w.megaBombStruck = {};
    w.warp = {};
    w.script = {};
}

// A world with a start clock and seed runs on them from its first step:
// nothing a game or test before it left on the clock or drew from the
// generator reaches what it draws (the level build seeds the generator again
// once the map's layers are built).
void StartClockAndGenerator(World& w)
{
    if (w.start.worldStartClock >= 0.0 && VideoTimer::videoTimer != nullptr)
        VideoTimer::videoTimer->clock = w.start.worldStartClock;
    if (w.start.worldRandomSeed >= 0)
        RandomNumber::Seed(static_cast<uint32_t>(w.start.worldRandomSeed));
}

// The player's side of a new game: its pools emptied in their buffers.
void ResetPlayerSide(World& w)
{
    w.clouds.Clear();
    w.goodies.Clear();
}

} // namespace

void FreshWorld(World& w, WorldStart start)
{
    StartClockAndGenerator(w);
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
    w.megaBombStruck = {};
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
    ResetWorldFamilies(w);
    ResetPlayerSide(w);
    if (start == WorldStart::Unload)
    {
        w.inventory.Empty();
        w.radar.Forget();
    }
}
