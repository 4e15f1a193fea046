#include "KindRow.h"

using namespace kind_row;

namespace {

constexpr auto kSnakeBosses = [](auto& w) { return &w.snakeBossList; };

void StepSnakeBosses(World& w)
{
    const PlayerAircraft* player = Controlled(w);
    w.snakeBossList.UpdateWithPlayer(player != nullptr, player != nullptr ? player->x : 0.0,
                                     player != nullptr ? player->y : 0.0);
}

constexpr KindCollision kSnakeBossCollisions[] = {
    {.family = kCollisionSnakeBoss,
     .shotMeets = collision_kinds::ShotSnakeBoss,
     .shipMeets = collision_kinds::ShipSnakeBoss}};

// Its making ready, clearing and starting.

// What meets it, and the mega specials.

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

} // namespace

constinit const WorldKind world_kinds::SnakeBosses = {
    .name = "snake bosses",
    .pool = PoolOf<kSnakeBosses>,
    .lendClock = LendGenerator<kSnakeBosses>,
    .lend = lend_kinds::SnakeBosses,
    .wire = {150, wire_kinds::SnakeBosses},
    .prepare = {30, Prepare<kSnakeBosses>},
    .reset = {50, Clear<kSnakeBosses>},
    .empty = {50, empty_kinds::SnakeBosses},
    .stepPhase = StepPhase::AfterPrompts,
    .step = StepSnakeBosses,
    .collisions = kSnakeBossCollisions,
    .shown = HasObjects<kSnakeBosses>,
    .glows = {DrawLayer::Air, 20, "snake boss glows", false, Glows<kSnakeBosses>},
    .bodies = {DrawLayer::Air, 21, "snake bosses", false, Bodies<kSnakeBosses>},
    .areaRank = 50,
    .bombStrike = mega_bomb_kinds::SnakeBosses,
    .ballSearch = mega_ball_kinds::SearchSnakeBosses,
    .ballStrike = mega_ball_kinds::StrikeSnakeBoss,
    .ballCircle = mega_ball_kinds::SnakeBossCircle,
    .missileSearch = {60, missile_kinds::SnakeBosses},
    .radar = {100, RadarBlipShape::Point, Radar::kBlipSnakeBody, Radar::kBlipSnakeHead},
    .radarVisit = radar_kinds::SnakeBosses,
    .prompt = {40, kTutorialSnakeBosses, kTutorialBossMargin},
    .tutorialVisit = tutorial_kinds::SnakeBosses,
    .indicatorSource = kSnakeBossTargets,
    .indicatorVisit = indicator_kinds::SnakeBosses,
    .droneType = soundSourceSnakeBoss,
    .droneCount = SlotCount<kSnakeBosses>,
    .droneObject = drone_kinds::SnakeBossObject,
    .script = script_kinds::SnakeBosses,
};
