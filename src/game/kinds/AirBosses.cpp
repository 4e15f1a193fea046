#include "BossList.h"
#include "IndicatorTargets.h"
#include "KindRow.h"
#include "PoolWalk.h"
#include "ProjectileTargeting.h"
#include "RadarPoints.h"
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

using indicator_targets::Target;
using pool_walk::Walk;
using radar_points::Circle;
using radar_points::Offer;

// Every collision circle of every active air boss, with its radius.
void RadarAirBosses(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.bossList, [&](const Boss& boss) {
        if (boss.objectActive)
            for (uint32_t circle = 0; circle < BossLayout::kCircles; circle++)
                Circle(visitor, context, boss, circle);
        return false;
    });
}

// The air bosses the tutorial may point at: arrived and hittable.
bool TutorialAirBosses(const World& w, TutorialTargetVisitor visitor, void* context)
{
    bool found = false;
    Walk(&w.bossList, [&](const Boss& boss) {
        found = boss.CanBeHit() && boss.arrived == 1 && Offer(visitor, context, boss.x, boss.y, boss.boundingRadius);
        return found;
    });
    return found;
}

// Every active air boss, with its pilot's name when it has one.
void IndicatorAirBosses(const World& w, IndicatorTargetVisitor visit, void* context)
{
    Walk(&w.bossList, [&](const Boss& boss) {
        if (boss.objectActive)
        {
            IndicatorTarget target = Target(boss.x, boss.y, &boss);
            target.state = static_cast<int32_t>(boss.state);
            target.hasName = boss.pilotNamed;
            target.name = boss.pilotName;
            visit(context, target);
        }
        return false;
    });
}

// The air bosses in the pool, alive or on their way out: the fight lasts
// until the pool is empty.
uint32_t LiveAirBosses(World& w)
{
    const BossList* pool = &w.bossList;
    return pool->numberObjects;
}

// A level's air boss fades and shakes into place; `name` gets its pilot's
// name when it has one.
bool StartAirBoss(World& w, uint32_t kind, double x, double y, const char** name)
{
    BossList* pool = &w.bossList;
    Boss* started = nullptr;
    if (!pool->StartBoss(kind, x, y, 0.0, nullptr, &started) || started == nullptr)
        return false;
    started->BeginArrival(w.timer.clock);
    if (name != nullptr)
        *name = started->pilotNamed == 1 ? started->pilotName : nullptr;
    return true;
}

void ScriptAirBosses(LevelScriptWorld& hooks)
{
    hooks.liveAirBosses = &LiveAirBosses;
    hooks.startAirBoss = &StartAirBoss;
}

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
    .radarVisit = RadarAirBosses,
    .tutorialFamily = kTutorialTargetAirBosses,
    .tutorialVisit = TutorialAirBosses,
    .indicatorSource = kBossTargets,
    .indicatorVisit = IndicatorAirBosses,
    .script = ScriptAirBosses,
};
