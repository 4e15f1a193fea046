#include "KindRow.h"
#include "ProjectileTargeting.h"
#include "WorldPools.h"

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

void Lend(World& w)
{
    w.snakeBossList.enemyAircraftList = &w.enemyAircraftList;
    w.snakeBossList.carrier = &w.carrier;
    w.snakeBossList.playerAircraftList = &w.playerAircraftList;
    w.snakeBossList.effects = &w.effects;
}

void Wire(World& w)
{
    LendTablesFieldAndGoodies(w, w.snakeBossList);
    w.snakeBossList.hud = &w.hud;
}

void Empty(World& w)
{
    w.snakeBossList.Empty();
}

// The target points of the snake bosses alive or hit: head, units, tail and
// tentacles, each while it is an active target.
void ConsiderSnakeBosses(World& w, const Projectile& missile, MissileTargetChoice* choice)
{
    const SnakeBossList* pool = &w.snakeBossList;
    if (pool->initialized == 0)
        return;
    for (const auto* boss = pool->firstObject; boss != nullptr; boss = boss->nextInList)
    {
        if (boss->active != 1 || (boss->state != SnakeBoss::kAlive && boss->state != SnakeBoss::kDamaged))
            continue;
        for (uint32_t k = 0; k < boss->targetCount; k++)
        {
            double score = 0.0;
            if (!boss->IsTargetActive(k) ||
                !missile.IsTargetAcquireable(boss->GetTargetX(k), boss->GetTargetY(k), &score) ||
                !(score < choice->score) || boss->GetXPointer(k) == nullptr)
                continue;
            choice->score = score;
            choice->alive = boss->GetIsActivePointer(k);
            choice->acquireable = boss->GetIsAcquireablePointer(k);
            choice->x = boss->GetXPointer(k);
            choice->y = boss->GetYPointer(k);
            choice->radius = boss->GetRadius(k);
        }
    }
}

void MissileSearch(World& w, const Projectile& missile, MissileTargetChoice* choice)
{
    ConsiderSnakeBosses(w, missile, choice);
}

// What meets it, and the mega specials.

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

} // namespace

constinit const WorldKind world_kinds::SnakeBosses = {
    .name = "snake bosses",
    .pool = PoolOf<kSnakeBosses>,
    .lendClock = LendGenerator<kSnakeBosses>,
    .lend = Lend,
    .wire = {150, Wire},
    .prepare = {30, Prepare<kSnakeBosses>},
    .reset = {50, Clear<kSnakeBosses>},
    .empty = {50, Empty},
    .stepPhase = StepPhase::AfterPrompts,
    .step = StepSnakeBosses,
    .collisions = kSnakeBossCollisions,
    .shown = HasObjects<kSnakeBosses>,
    .glows = {DrawLayer::Air, 20, "snake boss glows", false, Glows<kSnakeBosses>},
    .bodies = {DrawLayer::Air, 21, "snake bosses", false, Bodies<kSnakeBosses>},
    .areaRank = 50,
    .bombStrike = mega_bomb_kinds::SnakeBosses,
    .ballTarget = kMegaBallSnakeBoss,
    .ballSearch = mega_ball_kinds::SearchSnakeBosses,
    .ballStrike = mega_ball_kinds::StrikeSnakeBoss,
    .ballCircle = mega_ball_kinds::SnakeBossCircle,
    .missileSearch = {60, MissileSearch},
    .radarFamily = kRadarSnakeBosses,
    .radarVisit = radar_kinds::SnakeBosses,
    .tutorialFamily = kTutorialTargetSnakeBosses,
    .tutorialVisit = tutorial_kinds::SnakeBosses,
    .indicatorSource = kSnakeBossTargets,
    .indicatorVisit = indicator_kinds::SnakeBosses,
    .droneType = soundSourceSnakeBoss,
    .droneCount = SlotCount<kSnakeBosses>,
    .droneObject = drone_kinds::SnakeBossObject,
    .script = script_kinds::SnakeBosses,
};
