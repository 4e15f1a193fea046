#include "KindRow.h"

using namespace kind_row;

namespace {

constexpr auto kEnemyAircraft = [](auto& w) { return &w.enemyAircraftList; };

constexpr KindCollision kEnemyAircraftCollisions[] = {
    {.family = kCollisionEnemyAircraft,
     .shotMeets = collision_kinds::ShotEnemyAircraft,
     .shipMeets = collision_kinds::ShipEnemyAircraft}};

// Its making ready, clearing and starting.

// What meets it, and the mega specials.

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

} // namespace

constinit const WorldKind world_kinds::EnemyAircraft = {
    .name = "enemy aircraft",
    .pool = PoolOf<kEnemyAircraft>,
    .lendClock = LendGenerator<kEnemyAircraft>,
    .lend = LendPlayerAndEffects<kEnemyAircraft>,
    .wire = {130, wire_kinds::EnemyAircraft},
    .prepare = {40, Prepare<kEnemyAircraft>},
    .reset = {60, reset_kinds::EnemyAircraft},
    .empty = {10, empty_kinds::EnemyAircraft},
    .flightClear = {30, empty_kinds::EnemyAircraft},
    .flightField = LendFlightField<kEnemyAircraft>,
    .stepPhase = StepPhase::BeforePrompts,
    .step = Update<kEnemyAircraft>,
    .collisions = kEnemyAircraftCollisions,
    .shown = HasObjects<kEnemyAircraft>,
    .glows = {DrawLayer::Air, 70, "enemy aircraft glows", true, Glows<kEnemyAircraft>},
    .bodies = {DrawLayer::Air, 71, "enemy aircraft", true, Bodies<kEnemyAircraft>},
    .areaRank = 10,
    .bombStrike = mega_bomb_kinds::EnemyAircraft,
    .ballSearch = mega_ball_kinds::SearchEnemyAircraft,
    .ballStrike = mega_ball_kinds::StrikeEnemyAircraft,
    .missileSearch = {10, missile_kinds::EnemyAircraft},
    .radar = {60, RadarBlipShape::Point, Radar::kBlipEnemyAircraft},
    .radarVisit = radar_kinds::EnemyAircraft,
    .indicatorSource = kEnemyAircraftTargets,
    .indicatorVisit = indicator_kinds::EnemyAircraft,
    .droneType = soundSourceEnemyAircraft,
    .droneCount = SlotCount<kEnemyAircraft>,
    .droneObject = drone_kinds::EnemyAircraftObject,
    .script = script_kinds::EnemyAircraft,
};
