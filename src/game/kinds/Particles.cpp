#include "KindRow.h"

using namespace kind_row;

namespace {

constexpr auto kParticles = [](auto& w) { return w.effects.particles; };

void DrawParticlePool(const World& w)
{
    w.effects.particles->DrawParticles(w.viewTransform);
}

// Its making ready, clearing and starting.

// What meets it, and the mega specials.

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

} // namespace

constinit const WorldKind world_kinds::Particles = {
    .name = "particles",
    .pool = PoolOf<kParticles>,
    .wire = {10, wire_kinds::Particles},
    .reset = {170, Clear<kParticles>},
    .empty = {170, empty_kinds::Particles},
    .resume = {30, Update<kParticles>},
    .flightClear = {20, empty_kinds::Particles},
    .stepPhase = StepPhase::AfterPrompts,
    .step = Update<kParticles>,
    .shown = HasObjects<kParticles>,
    .bodies = {DrawLayer::OverAir, 30, "particles", false, DrawParticlePool},
};
