#include "KindRow.h"

using namespace kind_row;

namespace {

constexpr auto kPlayerAircraft = [](auto& w) { return &w.playerAircraftList; };

// Its making ready, clearing and starting.

// What meets it, and the mega specials.

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

} // namespace

// Moved by the step itself before the pools (the edge turn and the
// clamp to the map go with it); drawn under or over the air layer.
constinit const WorldKind world_kinds::PlayerAircraft = {
    .name = "player aircraft",
    .pool = PoolOf<kPlayerAircraft>,
    .lendClock = LendGenerator<kPlayerAircraft>,
    .lend = lend_kinds::PlayerAircraft,
    .wire = {120, wire_kinds::PlayerAircraft},
    .reset = {200, reset_kinds::PlayerAircraft},
    .shown = HasObjects<kPlayerAircraft>,
    .glows = {DrawLayer::Player, 10, "player aircraft glows", false, Glows<kPlayerAircraft>},
    .bodies = {DrawLayer::Player, 11, "player aircraft", false, Bodies<kPlayerAircraft>},
};
