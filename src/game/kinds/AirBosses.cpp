#include "KindRow.h"
#include "ProjectileTargeting.h"
#include "WorldPools.h"

using namespace kind_row;

namespace {

constexpr auto kAirBosses = [](auto& w) { return &w.bossList; };

constexpr KindCollision kAirBossCollisions[] = {
    {.family = kCollisionBoss, .shotMeets = collision_kinds::ShotAirBoss, .shipMeets = collision_kinds::ShipAirBoss}};

// Its making ready, clearing and starting.

void Wire(World& w)
{
    LendTablesFieldAndGoodies(w, w.bossList);
    w.bossList.hud = &w.hud;
}

void Empty(World& w)
{
    w.bossList.EmptyPool();
}

// Air bosses by their centre, those a missile may lock on in list order.
void ConsiderAirBosses(BossList& pool, const Projectile& missile, MissileTargetChoice* choice)
{
    if (pool.initialized == 0)
        return;
    for (auto* boss = pool.firstObject; boss != nullptr; boss = boss->nextInList)
    {
        double score = 0.0;
        if (boss->targetable == 0 || !missile.IsTargetAcquireable(boss->x, boss->y, &score) ||
            !(score < choice->score))
            continue;
        choice->score = score;
        choice->alive = &boss->present;
        choice->acquireable = &boss->targetable;
        choice->x = &boss->x;
        choice->y = &boss->y;
        choice->radius = boss->boundingRadius;
    }
}

void MissileSearch(World& w, const Projectile& missile, MissileTargetChoice* choice)
{
    ConsiderAirBosses(w.bossList, missile, choice);
}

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
    .wire = {70, Wire},
    .prepare = {10, Prepare<kAirBosses>},
    .reset = {30, Clear<kAirBosses>},
    .empty = {130, Empty},
    .stepPhase = StepPhase::AfterPrompts,
    .step = Update<kAirBosses>,
    .collisions = kAirBossCollisions,
    .shown = HasObjects<kAirBosses>,
    .glows = {DrawLayer::Air, 30, "air boss glows", false, Glows<kAirBosses>},
    .bodies = {DrawLayer::Air, 31, "air bosses", false, Bodies<kAirBosses>},
    .areaRank = 40,
    .bombStrike = mega_bomb_kinds::AirBosses,
    .ballTarget = kMegaBallAirBoss,
    .ballSearch = mega_ball_kinds::SearchAirBosses,
    .ballStrike = mega_ball_kinds::StrikeAirBoss,
    .ballCircle = mega_ball_kinds::AirBossCircle,
    .missileSearch = {40, MissileSearch},
    .radarFamily = kRadarAirBosses,
    .radarVisit = radar_kinds::AirBosses,
    .tutorialFamily = kTutorialTargetAirBosses,
    .tutorialVisit = tutorial_kinds::AirBosses,
    .indicatorSource = kBossTargets,
    .indicatorVisit = indicator_kinds::AirBosses,
    .script = script_kinds::AirBosses,
};
