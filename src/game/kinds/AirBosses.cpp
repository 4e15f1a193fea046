#include "KindRow.h"

using namespace kind_row;

namespace {

constexpr auto kAirBosses = [](auto& w) { return &w.bossList; };

constexpr KindCollision kAirBossCollisions[] = {
    {.family = kCollisionBoss, .shotMeets = collision_kinds::ShotAirBoss, .shipMeets = collision_kinds::ShipAirBoss}};

// Its making ready, clearing and starting.

// What meets it, and the mega specials.

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

} // namespace

// The bosses follow the ground families. The air bosses carry no drone.
constinit const WorldKind world_kinds::AirBosses = {
    .name = "air bosses",
    .pool = PoolOf<kAirBosses>,
    .lendClock = LendGenerator<kAirBosses>,
    .lend = LendPlayerAndEffects<kAirBosses>,
    .wire = {70, wire_kinds::AirBosses},
    .prepare = {10, Prepare<kAirBosses>},
    .reset = {30, Clear<kAirBosses>},
    .empty = {130, empty_kinds::AirBosses},
    .stepPhase = StepPhase::AfterPrompts,
    .step = Update<kAirBosses>,
    .collisions = kAirBossCollisions,
    .shown = HasObjects<kAirBosses>,
    .glows = {DrawLayer::Air, 30, "air boss glows", false, Glows<kAirBosses>},
    .bodies = {DrawLayer::Air, 31, "air bosses", false, Bodies<kAirBosses>},
    .areaRank = 40,
    .bombStrike = mega_bomb_kinds::AirBosses,
    .ballSearch = mega_ball_kinds::SearchAirBosses,
    .ballStrike = mega_ball_kinds::StrikeAirBoss,
    .ballCircle = mega_ball_kinds::AirBossCircle,
    .missileSearch = {40, missile_kinds::AirBosses},
    .radar = {80, RadarBlipShape::Circle, Radar::kBlipAirBossSmallest, Radar::kBlipAirBossLargest},
    .radarVisit = radar_kinds::AirBosses,
    .prompt = {30, kTutorialAirBosses, kTutorialBossMargin},
    .tutorialVisit = tutorial_kinds::AirBosses,
    .indicatorSource = kBossTargets,
    .indicatorVisit = indicator_kinds::AirBosses,
    .script = script_kinds::AirBosses,
};
