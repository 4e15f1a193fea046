/*
 * Connects the particle layer to the world's effects and tables, steps it with the other kinds and
 * deletes its emitters on reset.
 */
#include "KindRow.h"

using namespace kind_row;

namespace {

constexpr auto kParticleLayer = [](auto& w) { return &w.layers.particleLayer; };

// Its making ready, clearing and starting.

void Lend(World& w)
{
    w.layers.particleLayer.effects = &w.effects;
}

void Wire(World& w)
{
    w.layers.particleLayer.tables = w.tables;
}

void Reset(World& w)
{
    w.layers.particleLayer.DeleteAllEmitters();
}

} // namespace

// The row has no shown, glows or bodies entry, so it supplies stepping but no drawing.
constinit const WorldKind world_kinds::ParticleLayer = {
    .name = "particle layer",
    .pool = PoolOf<kParticleLayer>,
    .lendClock = LendClock<kParticleLayer>,
    .lend = Lend,
    .wire = {190, Wire},
    .reset = {190, Reset},
    .stepPhase = StepPhase::AfterPrompts,
    .step = Update<kParticleLayer>,
};
