#include "KindRow.h"

using namespace kind_row;

namespace {

constexpr auto kExtraLayer = [](auto& w) { return &w.layers.extraLayer; };

// Its making ready, clearing and starting.

void Reset(World& w)
{
    w.layers.extraLayer.DeleteAllSprites();
}

} // namespace

// The map's decorations and particle emitters; the ground's drawing
// draws the decorations with the map's layers.
constinit const WorldKind world_kinds::ExtraLayer = {
    .name = "extra layer",
    .pool = PoolOf<kExtraLayer>,
    .lendClock = LendClock<kExtraLayer>,
    .reset = {180, Reset},
    .stepPhase = StepPhase::AfterPrompts,
    .step = Update<kExtraLayer>,
};
