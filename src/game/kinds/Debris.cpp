#include "KindRow.h"

using namespace kind_row;

namespace {

constexpr auto kDebris = [](auto& w) { return w.effects.debris; };

// Its making ready, clearing and starting.

// What meets it, and the mega specials.

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

} // namespace

constinit const WorldKind world_kinds::Debris = {
    .name = "debris",
    .pool = PoolOf<kDebris>,
    .lend = lend_kinds::Debris,
    .wire = {30, wire_kinds::Debris},
    .reset = {160, Clear<kDebris>},
    .empty = {160, empty_kinds::Debris},
    .resume = {20, empty_kinds::Debris},
    .stepPhase = StepPhase::AfterPrompts,
    .step = Update<kDebris>,
    .shown = HasObjects<kDebris>,
    .glows = {DrawLayer::OverAir, 20, "debris glows", true, Glows<kDebris>},
    .bodies = {DrawLayer::OverAir, 21, "debris", true, Bodies<kDebris>},
};
