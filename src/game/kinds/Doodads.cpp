/*
 * Fills the doodads' row with the hooks the world calls to wire, clear, step and draw them on the
 * ground layer.
 */
#include "KindRow.h"
#include "LevelObjects.h"

using namespace kind_row;

namespace {

// The effects already hold a pointer to this pool, so no address is taken here.
constexpr auto kDoodads = [](auto& w) { return w.effects.doodads; };

// Its making ready, clearing and starting.

void Wire(World& w)
{
    w.effects.doodads->Initialize(w.viewTransform);
}

void Empty(World& w)
{
    EmptyPool(*w.effects.doodads);
}

} // namespace

constinit const WorldKind world_kinds::Doodads = {
    .name = "doodads",
    .pool = PoolOf<kDoodads>,
    .wire = {110, Wire},
    .reset = {10, Clear<kDoodads>},
    .empty = {110, Empty},
    .stepPhase = StepPhase::BeforePrompts,
    .step = Update<kDoodads>,
    .shown = HasObjects<kDoodads>,
    .bodies = {DrawLayer::Ground, 10, "doodads", false, Bodies<kDoodads>},
};
