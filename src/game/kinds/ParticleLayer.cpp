#include "KindRow.h"

using namespace kind_row;

namespace {

constexpr auto kParticleLayer = [](auto& w) { return &w.layers.particleLayer; };

// Its making ready, clearing and starting.

// What meets it, and the mega specials.

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

} // namespace

constinit const WorldKind world_kinds::ParticleLayer = {
    .name = "particle layer",
    .pool = PoolOf<kParticleLayer>,
    .lendClock = LendClock<kParticleLayer>,
    .lend = lend_kinds::ParticleLayer,
    .wire = {190, wire_kinds::ParticleLayer},
    .reset = {190, reset_kinds::ParticleLayer},
    .stepPhase = StepPhase::AfterPrompts,
    .step = Update<kParticleLayer>,
};
