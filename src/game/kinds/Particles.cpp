/*
 * Wires, steps, empties and draws the particle pool that the world's effects point to.
 */
#include "KindRow.h"
#include "LevelObjects.h"

using namespace kind_row;

namespace {

// The effects hold a pointer to the pool, so it is returned as it is, without taking an address.
constexpr auto kParticles = [](auto& w) { return w.effects.particles; };

void DrawParticlePool(const World& w)
{
    w.effects.particles->DrawParticles(w.viewTransform);
}

// Its making ready, clearing and starting.

void Wire(World& w)
{
    ParticleList* particles = w.effects.particles;
    particles->tables = w.tables;
    // The tables must be assigned before this call, which would otherwise initialize a pool still
    // lacking them.
    particles->InitializeParticles();
    particles->probeStep = 31;
    particles->advanceStep = 32;
}

void Empty(World& w)
{
    EmptyPool(*w.effects.particles);
}

} // namespace

constinit const WorldKind world_kinds::Particles = {
    .name = "particles",
    .pool = PoolOf<kParticles>,
    .wire = {10, Wire},
    .reset = {170, Clear<kParticles>},
    .empty = {170, Empty},
    .resume = {30, Update<kParticles>},
    .flightClear = {20, Empty},
    .stepPhase = StepPhase::AfterPrompts,
    .step = Update<kParticles>,
    .shown = HasObjects<kParticles>,
    .bodies = {DrawLayer::OverAir, 30, "particles", false, DrawParticlePool},
};
