#include "KindRow.h"

using namespace kind_row;

namespace {

constexpr auto kDoodads = [](auto& w) { return w.effects.doodads; };

// Its making ready, clearing and starting.

// What meets it, and the mega specials.

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

} // namespace

constinit const WorldKind world_kinds::Doodads = {
    .name = "doodads",
    .pool = PoolOf<kDoodads>,
    .wire = {110, wire_kinds::Doodads},
    .reset = {10, Clear<kDoodads>},
    .empty = {110, empty_kinds::Doodads},
    .stepPhase = StepPhase::BeforePrompts,
    .step = Update<kDoodads>,
    .shown = HasObjects<kDoodads>,
    .bodies = {DrawLayer::Ground, 10, "doodads", false, Bodies<kDoodads>},
};
