#include "KindRow.h"

using namespace kind_row;

namespace {

constexpr auto kClouds = [](auto& w) { return &w.clouds; };

void LendCloudsClock(World& w)
{
    w.clouds.random.lent = &w.random;
    w.clouds.videoTimer = &w.timer;
}

// Its making ready, clearing and starting.

// What meets it, and the mega specials.

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

} // namespace

// Clouds drift over everything that flies.
constinit const WorldKind world_kinds::Clouds = {
    .name = "clouds",
    .pool = PoolOf<kClouds>,
    .lendClock = LendCloudsClock,
    .wire = {100, wire_kinds::Clouds},
    .reset = {130, Clear<kClouds>},
    .empty = {80, empty_kinds::Clouds},
    .start = {30, start_kinds::Clouds},
    .stepPhase = StepPhase::BeforePrompts,
    .step = Update<kClouds>,
    .shown = HasObjects<kClouds>,
    .bodies = {DrawLayer::OverAir, 40, "clouds", false, Bodies<kClouds>},
};
