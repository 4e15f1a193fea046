#include "KindRow.h"

using namespace kind_row;

namespace {

constexpr auto kRogues = [](auto& w) { return &w.enemyRogueList; };

constexpr KindCollision kRogueCollisions[] = {
    {.family = kCollisionRogue, .shotMeets = collision_kinds::ShotRogue, .shipMeets = collision_kinds::ShipRogue},
    {.family = kCollisionParachute, .shotMeets = collision_kinds::ShotParachute}};

// Its making ready, clearing and starting.

// What meets it, and the mega specials.

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

} // namespace

constinit const WorldKind world_kinds::Rogues = {
    .name = "rogues",
    .pool = PoolOf<kRogues>,
    .lendClock = LendGenerator<kRogues>,
    .lend = LendPlayerAndEffects<kRogues>,
    .wire = {60, wire_kinds::Rogues},
    .reset = {80, Clear<kRogues>},
    .empty = {40, empty_kinds::Rogues},
    .flightField = LendFlightField<kRogues>,
    .stepPhase = StepPhase::AfterPrompts,
    .step = Update<kRogues>,
    .collisions = kRogueCollisions,
    .shown = HasObjects<kRogues>,
    .glows = {DrawLayer::Air, 80, "rogue glows", false, Glows<kRogues>},
    .bodies = {DrawLayer::Air, 81, "rogues", false, Bodies<kRogues>},
    .missileSearch = {30, missile_kinds::Rogues},
    .radar = {70, RadarBlipShape::Point, Radar::kBlipRogue},
    .radarVisit = radar_kinds::Rogues,
    .indicatorSource = kEnemyRogueTargets,
    .indicatorVisit = indicator_kinds::Rogues,
    .droneType = soundSourceRogue,
    .droneCount = SlotCount<kRogues>,
    .droneObject = drone_kinds::RogueObject,
    .script = script_kinds::Rogues,
};
