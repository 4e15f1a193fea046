#include "KindRow.h"

using namespace kind_row;

namespace {

constexpr auto kCarrier = [](auto& w) { return &w.carrier; };

// The carrier takes landings until the warp point opens; the enemies read
// its presence through a flag of their own kind.
void StepCarrier(World& w)
{
    AllowCarrierLandings(w.carrier, w.step.gameLevelMode < LevelWarpPointReady);
    w.carrier.Update();
    w.carrier.RefreshPresence();
}

bool CarrierShown(const World& w)
{
    return w.carrier.active != 0;
}

constexpr KindCollision kCarrierCollisions[] = {{.family = kCollisionCarrier}};

// Its making ready, clearing and starting.

// What meets it, and the mega specials.

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

} // namespace

// The carrier sails over the low distortions.
constinit const WorldKind world_kinds::Carrier = {
    .name = "carrier",
    .pool = PoolOf<kCarrier>,
    .lendClock = LendGenerator<kCarrier>,
    .lend = lend_kinds::Carrier,
    .wire = {90, wire_kinds::Carrier},
    .reset = {20, reset_kinds::Carrier},
    .empty = {60, empty_kinds::Carrier},
    .start = {10, start_kinds::Carrier},
    .stepPhase = StepPhase::AfterPrompts,
    .step = StepCarrier,
    .collisions = kCarrierCollisions,
    .enemyShotMeets = collision_kinds::EnemyShotCarrier,
    .shown = CarrierShown,
    .bodies = {DrawLayer::Surface, 10, "carrier", false, Bodies<kCarrier>},
    .radar = {120, RadarBlipShape::Point, Radar::kBlipCarrier},
    .radarVisit = radar_kinds::CarrierDeck,
    .indicatorSource = kCarrierTargets,
    .indicatorVisit = indicator_kinds::CarrierDeck,
    .droneType = soundSourceCarrier,
    .droneCount = drone_kinds::CarrierCount,
    .droneObject = drone_kinds::CarrierObject,
    .script = script_kinds::Carrier,
};
