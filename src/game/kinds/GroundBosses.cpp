#include "KindRow.h"

using namespace kind_row;

namespace {

constexpr auto kGroundBosses = [](auto& w) { return &w.groundBossList; };

// The ground bosses aim at the controlled aircraft's position with a target
// velocity of 0, then step.
void StepGroundBosses(World& w)
{
    const PlayerAircraft* aircraft = Controlled(w);
    GroundBossList& pool = w.groundBossList;
    for (GroundBossList::Slot* slot = pool.firstObject; slot != nullptr; slot = slot->nextInList)
        if (aircraft != nullptr)
        {
            slot->targetX = aircraft->x;
            slot->targetY = aircraft->y;
            slot->targetVelocityX = slot->targetVelocityY = 0.0;
        }
    pool.Update();
}

constexpr KindCollision kGroundBossCollisions[] = {
    {.family = kCollisionGroundBoss,
     .shotMeets = collision_kinds::ShotGroundBoss,
     .bombMeets = collision_kinds::BombGroundBoss},
    {.family = kCollisionTentacle,
     .shotMeets = collision_kinds::ShotTentacle,
     .shipMeets = collision_kinds::ShipTentacle}};

// Its making ready, clearing and starting.

// What meets it, and the mega specials.

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

} // namespace

// Every searchlight beam lies beneath every ground boss.
constinit const WorldKind world_kinds::GroundBosses = {
    .name = "ground bosses",
    .pool = PoolOf<kGroundBosses>,
    .lendClock = LendGenerator<kGroundBosses>,
    .lend = lend_kinds::GroundBosses,
    .wire = {80, wire_kinds::GroundBosses},
    .prepare = {20, Prepare<kGroundBosses>},
    .reset = {40, Clear<kGroundBosses>},
    .empty = {140, empty_kinds::GroundBosses},
    .stepPhase = StepPhase::AfterPrompts,
    .step = StepGroundBosses,
    .collisions = kGroundBossCollisions,
    .shown = HasObjects<kGroundBosses>,
    .glows = {DrawLayer::Ground, 30, "ground boss glows", false, Glows<kGroundBosses>},
    .bodies = {DrawLayer::Ground, 31, "ground bosses", false, Bodies<kGroundBosses>},
    .areaRank = 60,
    .bombStrike = mega_bomb_kinds::GroundBosses,
    .ballSearch = mega_ball_kinds::SearchGroundBosses,
    .ballStrike = mega_ball_kinds::StrikeGroundBoss,
    .ballGone = mega_ball_kinds::GroundBossGone,
    .ballCircle = mega_ball_kinds::GroundBossCircle,
    .missileSearch = {50, missile_kinds::GroundBosses},
    .radar = {90, RadarBlipShape::Circle, Radar::kBlipGroundBossSmallest, Radar::kBlipGroundBossLargest},
    .radarVisit = radar_kinds::GroundBosses,
    .prompt = {50, kTutorialGroundBosses, kTutorialBossMargin},
    .tutorialVisit = tutorial_kinds::GroundBosses,
    .indicatorSource = kGroundBossTargets,
    .indicatorVisit = indicator_kinds::GroundBosses,
    .droneType = soundSourceGroundBoss,
    .droneCount = SlotCount<kGroundBosses>,
    .droneObject = drone_kinds::GroundBossObject,
    .script = script_kinds::GroundBosses,
};
