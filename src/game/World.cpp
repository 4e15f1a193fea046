#include "World.h"

#include "GoodyEffects.h"
#include "IndicatorTargets.h"
#include "ProgramRandom.h"
#include "MapManager.h"
#include "VideoTimer.h"
#include "WorldEffects.h"
#include "WorldFamilies.h"
#include "WorldKinds.h"
#include "WorldTables.h"


WorldProgram::WorldProgram(WorldTables& tablesHandedIn)
    : tables(&tablesHandedIn), effectPools(std::make_unique<WorldEffectPools>()), effects(effectPools->Table())
{
    // The pools of the kinds added to the game's own, before the world's
    // making lends them anything.
    for (const WorldKind& kind : WorldKinds())
        if (kind.makePool != nullptr)
            addedPools.push_back({kind.makePool, kind.makePool()});
}

WorldProgram::~WorldProgram() = default;

World::World(WorldTables& tablesHandedIn) : WorldProgram(tablesHandedIn)
{
    indicatorTargets = WorldIndicatorTargets(*this);
    // The enemy families read the level's flags through the effects' table.
    effects.enemies = &enemyFlags;
    // The game's own answers until their owner puts others.
    sources.goodyPickUp = &PickUpGoody;
    sources.tutorialTargets = worldTutorialTargetSources;
    // The level raises the at-once limits of this world's enemy pools.
    control.level.enemyAircraftPool = &enemyAircraftList;
    control.level.enemyHelicopterPool = &enemyHelicopterList;
    // What a family decides in its step by what is on the screen, and where
    // a message at a world point starts, follow this world's view.
    effects.view = &viewTransform;
    effectPools->messages.view = &viewTransform;
    // Everything the world runs draws from its generator: the families lent
    // the effects' table through it, the effects' own pools, the level's
    // group sizes and the clouds. The faders, driven by the screens, draw
    // from the program's.
    effects.random = &random;
    effects.timer = &timer;
    // What the world's sounds are played for.
    soundsFor = SoundEffectsFor{&sounds, &timer, &random};
    effects.sounds = &soundsFor;
    hud.soundsFor = &soundsFor;
    effectPools->billboard.soundsFor = &soundsFor;
    dronesFor = DronesFor{&drones, &soundsFor, &timer};
    // The world's own objects that keep time read its clock.
    control.videoTimer = &timer;
    hud.videoTimer = &timer;
    inventory.videoTimer = &timer;
    radar.videoTimer = &timer;
    effectPools->LendGenerators(&random, &programRandom);
    effectPools->LendClock(&timer);
    control.level.random.lent = &random;
    // Each kind's row lends its pool the clock and generator from the
    // world's making: the clouds and the map's layers that animate, emit or
    // reseed by the clock time by the world's (the level build sets the
    // layers up whether or not the start-up lent them the rest), and every
    // pool whose objects draw (and by them their turrets and tentacles) and
    // the carrier draw from the world's generator, so a pool of this world is
    // never made ready on another's numbers.
    for (const WorldKind& kind : WorldKinds())
        if (kind.lendClock != nullptr)
            kind.lendClock(*this);
}

World::~World() = default;

FleetWorld WorldFleet(World& w)
{
    return {&w.control, &w.playerAircraftList, &w.field, &w.fleet};
}

MapLayers World::Layers::Map()
{
    return {&backgroundLayer0, &backgroundLayer1, &backgroundLayer2, &tileLayer,      &extraLayer,        &groundUnitLayer,
            &airBarrierLayer,  &typeLayer,        &particleLayer,    &bossLayer,      &ambientSoundLayer, &mapBarrierLayer};
}

namespace {

// A world with a start clock and seed runs on them from its first step:
// nothing a game or test before it left on the clock or drew from the
// generator reaches what it draws (the level build seeds the generator again
// once the map's layers are built). The hit limits are times on the clock's
// run before: they start again with it, as when the program starts.
void StartClockAndGenerator(World& w)
{
    if (w.start.worldStartClock >= 0.0)
    {
        w.timer.clock = w.start.worldStartClock;
        w.hitTimers = World::HitTimers{};
    }
    if (w.start.worldRandomSeed >= 0)
        w.random.Seed(static_cast<uint32_t>(w.start.worldRandomSeed));
}

} // namespace

void FreshWorld(World& w, WorldStart start)
{
    StartClockAndGenerator(w);
    static_cast<WorldLevel&>(w) = WorldLevel{};
    if (start == WorldStart::NewLevel)
        return;
    static_cast<WorldGame&>(w) = WorldGame{};
    // The objects' contents (pools, overlays, the HUD's speech, the placed
    // objects of the map's layers) and the cached pointers into the
    // scenario's data, emptied in their own storage.
    ResetWorldFamilies(w);
    if (start == WorldStart::Unload)
    {
        w.inventory.Empty();
        w.radar.Forget();
    }
}
