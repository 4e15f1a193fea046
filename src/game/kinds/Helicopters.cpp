#include "KindRow.h"

using namespace kind_row;

namespace {

constexpr auto kHelicopters = [](auto& w) { return &w.enemyHelicopterList; };

constexpr KindCollision kHelicopterCollisions[] = {
    {.family = kCollisionHelicopter,
     .shotMeets = collision_kinds::ShotHelicopter,
     .shipMeets = collision_kinds::ShipHelicopter}};

// Its making ready, clearing and starting.

// What meets it, and the mega specials.

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

} // namespace

constinit const WorldKind world_kinds::Helicopters = {
    .name = "helicopters",
    .pool = PoolOf<kHelicopters>,
    .lendClock = LendGenerator<kHelicopters>,
    .lend = LendPlayerAndEffects<kHelicopters>,
    .wire = {140, wire_kinds::Helicopters},
    .prepare = {50, Prepare<kHelicopters>},
    .reset = {70, reset_kinds::Helicopters},
    .empty = {20, empty_kinds::Helicopters},
    .flightClear = {40, empty_kinds::Helicopters},
    .flightField = LendFlightField<kHelicopters>,
    .stepPhase = StepPhase::BeforePrompts,
    .step = Update<kHelicopters>,
    .collisions = kHelicopterCollisions,
    .shown = HasObjects<kHelicopters>,
    .glows = {DrawLayer::Air, 60, "helicopter glows", false, Glows<kHelicopters>},
    .bodies = {DrawLayer::Air, 61, "helicopters", false, Bodies<kHelicopters>},
    .areaRank = 20,
    .bombStrike = mega_bomb_kinds::Helicopters,
    .ballSearch = mega_ball_kinds::SearchHelicopters,
    .ballStrike = mega_ball_kinds::StrikeHelicopter,
    .missileSearch = {20, missile_kinds::Helicopters},
    .radar = {50, RadarBlipShape::Point, Radar::kBlipHelicopter},
    .radarVisit = radar_kinds::Helicopters,
    .indicatorSource = kEnemyHelicopterTargets,
    .indicatorVisit = indicator_kinds::Helicopters,
    .droneType = soundSourceEnemyHelicopter,
    .droneCount = SlotCount<kHelicopters>,
    .droneObject = drone_kinds::HelicopterObject,
    .script = script_kinds::Helicopters,
};
