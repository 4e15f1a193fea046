/*
 * Ties the world's cloud pool into the shared table of kinds, whose hooks lend it a random
 * generator and timer, wire it to the field and tables, scatter a level's clouds, then step, draw
 * and empty them.
 */
#include "KindRow.h"
#include "LevelObjects.h"

using namespace kind_row;

namespace {

// The generic parameter lets one accessor serve both const and mutable worlds.
constexpr auto kClouds = [](auto& w) { return &w.clouds; };

void LendCloudsClock(World& w)
{
    // Pointers, not copies: clouds share the world's own generator and timer.
    w.clouds.random.lent = &w.random;
    w.clouds.videoTimer = &w.timer;
}

// Its making ready, clearing and starting.

void Wire(World& w)
{
    // Field and tables are in place before Initialize runs.
    w.clouds.collisions = &w.field;
    w.clouds.tables = w.tables;
    w.clouds.Initialize();
}

void Empty(World& w)
{
    EmptyPool(w.clouds);
}

// The level's clouds, 512 units inside the map's edges.
void Start(World& w, const GameLevel& level)
{
    StartAtRandomPoints(w, level.clouds, 512, [&w](uint32_t record, double x, double y) {
        w.clouds.StartCloud(record, x, y, nullptr);
    });
}

} // namespace

// Clouds drift over everything that flies.
constinit const WorldKind world_kinds::Clouds = {
    .name = "clouds",
    .pool = PoolOf<kClouds>,
    .lendClock = LendCloudsClock,
    .wire = {100, Wire},
    .reset = {130, Clear<kClouds>},
    .empty = {80, Empty},
    .start = {30, Start},
    .stepPhase = StepPhase::BeforePrompts,
    .step = Update<kClouds>,
    .shown = HasObjects<kClouds>,
    .bodies = {DrawLayer::OverAir, 40, "clouds", false, Bodies<kClouds>},
};
