#include "GroundBossList.h"
#include "IndicatorTargets.h"
#include "KindRow.h"
#include "PoolWalk.h"
#include "ProjectileTargeting.h"
#include "RadarPoints.h"
#include "WorldPools.h"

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

void Lend(World& w)
{
    w.groundBossList.enemyAircraftList = &w.enemyAircraftList;
    // The pools a destroyed ground boss releases its air and snake bosses into.
    w.groundBossList.releases.airBosses = &w.bossList;
    w.groundBossList.releases.snakeBosses = &w.snakeBossList;
    // A ground boss that counts toward the level's goal adds its credit to
    // the game's destruction count and its kill to the statistics (the
    // pilot's, all pilots' and this game's).
    w.groundBossList.releases.countContext = &w;
    w.groundBossList.releases.countDestruction = [](void* world, uint32_t credit) {
        World& counted = *static_cast<World*>(world);
        counted.control.componentsCollected += credit;
        counted.statistics.Count(kCombatGroundBossDestroyed);
    };
    w.groundBossList.carrier = &w.carrier;
    w.groundBossList.playerAircraftList = &w.playerAircraftList;
    w.groundBossList.effects = &w.effects;
}

void Wire(World& w)
{
    LendTablesFieldAndGoodies(w, w.groundBossList);
    w.groundBossList.hud = &w.hud;
}

// Every ground boss of the pool is out of play at once; the pool's update
// then empties the active list.
void EmptyGroundBosses(GroundBossList& pool)
{
    for (uint16_t i = 0; i < pool.numberAllocated; ++i)
    {
        GroundBoss* boss = pool.GetObject(i);
        boss->state = GroundBoss::kInactive;
        boss->objectActive = false;
        boss->alive = false;
    }
    pool.Update();
}

void Empty(World& w)
{
    EmptyGroundBosses(w.groundBossList);
}

// The ground bosses a missile may lock on (alive or hit, arrived), each by
// its points in order: the active turrets of its turret slots not recorded
// as destroyed, then its collision circles. The boss is taken whole: the
// missile flies at its centre, whichever point brought it in.
void ConsiderGroundBosses(GroundBossList& pool, const Projectile& missile, MissileTargetChoice* choice)
{
    if (!pool.initialized)
        return;
    for (GroundBossList::Slot* boss = pool.firstObject; boss != nullptr; boss = boss->nextInList)
    {
        if (boss->targetable == 0)
            continue;
        bool taken = false;
        auto offer = [&](double px, double py) {
            double score = 0.0;
            if (missile.IsTargetAcquireable(px, py, &score) && score < choice->score)
            {
                choice->score = score;
                taken = true;
            }
        };
        for (uint32_t i = 0; i < GroundBossMounts::kSlots; i++)
            if (boss->turret[i].present == 1 && boss->turret[i].destroyed == 0 && boss->mounts.TurretActive(i))
                offer(boss->mounts.turrets[i].x, boss->mounts.turrets[i].y);
        for (uint32_t k = 0; k < GroundBossLayout::kCircles; k++)
        {
            double cx = 0.0, cy = 0.0;
            if (boss->GetCollisionCircleInformation(k, &cx, &cy, nullptr))
                offer(cx, cy);
        }
        if (!taken)
            continue;
        // Its targetable flag stands for its active flag too: it is set only
        // while the boss is in use.
        choice->alive = &boss->targetable;
        choice->acquireable = &boss->targetable;
        choice->x = &boss->x;
        choice->y = &boss->y;
        choice->radius = boss->boundingRadius;
    }
}

void MissileSearch(World& w, const Projectile& missile, MissileTargetChoice* choice)
{
    ConsiderGroundBosses(w.groundBossList, missile, choice);
}

// What meets it, and the mega specials.

// What the radar, the prompts, the indicator, the drones and the level
// script see of it.

using indicator_targets::Target;
using pool_walk::Walk;
using radar_points::Circle;
using radar_points::Offer;

// Every collision circle of every ground boss not yet destroyed, with its
// radius, and the circles of their living tentacles.
void RadarGroundBosses(const World& w, RadarObjectVisitor visitor, void* context)
{
    Walk(&w.groundBossList, [&](const GroundBoss& boss) {
        if (!boss.Fighting())
            return false;
        for (uint32_t k = 0; k < GroundBossLayout::kCircles; k++)
            Circle(visitor, context, boss, k);
        for (const Tentacle& tentacle : boss.mounts.tentacles)
        {
            if (tentacle.active == 0)
                continue;
            for (uint32_t segment = 0; segment < tentacle.SegmentCount(); segment++)
            {
                RadarObject object;
                object.x = tentacle.GetCollisionCircleX(segment);
                object.y = tentacle.GetCollisionCircleY(segment);
                object.radius = tentacle.GetCollisionCircleR();
                visitor(context, object);
            }
        }
        return false;
    });
}

// The first ground boss that has arrived and can be hit, for the tutorial.
bool TutorialGroundBosses(const World& w, TutorialTargetVisitor visitor, void* context)
{
    bool found = false;
    Walk(&w.groundBossList, [&](const GroundBoss& boss) {
        found = boss.Hittable() && boss.arrived != 0 && Offer(visitor, context, boss.x, boss.y, boss.boundingRadius);
        return found;
    });
    return found;
}

// Every ground boss in the pool with its state and name; the indicator keeps
// those alive or hit.
void IndicatorGroundBosses(const World& w, IndicatorTargetVisitor visit, void* context)
{
    Walk(&w.groundBossList, [&](const GroundBoss& boss) {
        if (boss.objectActive)
        {
            IndicatorTarget target = Target(boss.x, boss.y, &boss);
            target.state = static_cast<int32_t>(boss.state);
            target.hasName = boss.properties.indicatorLabelOn == 1 ? 1 : 0;
            target.name = boss.properties.indicatorLabel;
            visit(context, target);
        }
        return false;
    });
}

// A ground boss's drone plays while it is alive, hit or dying; its state is
// the mode (the destroyed state ends the drone).
bool GroundBossObject(const World& w, uint32_t index, DroneSourceObject* out)
{
    const GroundBossList* pool = &w.groundBossList;
    if (!pool->initialized || index > 0xFFFFu)
        return false;
    const GroundBoss* boss = pool->GetObject(static_cast<uint16_t>(index));
    if (boss == nullptr)
        return false;
    const GroundBossReference& drone = boss->properties.droneSound;
    *out = DroneSourceObject{};
    out->alive = boss->objectActive && boss->alive;
    out->mode = boss->state;
    out->hasDrone = drone.used == 1 && drone.index != GroundBoss::kNone;
    out->droneCategory = out->hasDrone ? drone.index : SoundLoops::kNoCategory;
    out->x = boss->x;
    out->y = boss->y;
    return true;
}

uint32_t FightingGroundBosses(World& w)
{
    const GroundBossList* pool = &w.groundBossList;
    return pool->FightingCount();
}

// A level's ground boss starts heading 0 with its line patterns along
// bearing 0, and shakes into place over its arrival.
bool StartGroundBoss(World& w, uint32_t kind, double x, double y, double motionSize, const char** name)
{
    GroundBossList* pool = &w.groundBossList;
    GroundBoss* started = nullptr;
    if (!pool->StartGroundBoss(kind, x, y, 0.0, motionSize, 0.0, &started) || started == nullptr)
        return false;
    started->arrived = 0;
    started->arrivalStart = w.timer.clock;
    started->arrivalFactor = 1.0;
    started->shakeX = started->shakeY = 0.0;
    if (started->hasName != 0)
        *name = started->name;
    return true;
}

void ScriptGroundBosses(LevelScriptWorld& hooks)
{
    hooks.fightingGroundBosses = &FightingGroundBosses;
    hooks.startGroundBoss = &StartGroundBoss;
}

} // namespace

// Every searchlight beam lies beneath every ground boss.
constinit const WorldKind world_kinds::GroundBosses = {
    .name = "ground bosses",
    .pool = PoolOf<kGroundBosses>,
    .lendClock = LendGenerator<kGroundBosses>,
    .lend = Lend,
    .wire = {80, Wire},
    .prepare = {20, Prepare<kGroundBosses>},
    .reset = {40, Clear<kGroundBosses>},
    .empty = {140, Empty},
    .stepPhase = StepPhase::AfterPrompts,
    .step = StepGroundBosses,
    .collisions = kGroundBossCollisions,
    .shown = HasObjects<kGroundBosses>,
    .glows = {DrawLayer::Ground, 30, "ground boss glows", false, Glows<kGroundBosses>},
    .bodies = {DrawLayer::Ground, 31, "ground bosses", false, Bodies<kGroundBosses>},
    .areaRank = 60,
    .bombStrike = mega_bomb_kinds::GroundBosses,
    .ballTarget = kMegaBallGroundBoss,
    .ballSearch = mega_ball_kinds::SearchGroundBosses,
    .ballStrike = mega_ball_kinds::StrikeGroundBoss,
    .ballGone = mega_ball_kinds::GroundBossGone,
    .ballCircle = mega_ball_kinds::GroundBossCircle,
    .missileSearch = {50, MissileSearch},
    .radarFamily = kRadarGroundBosses,
    .radarVisit = RadarGroundBosses,
    .tutorialFamily = kTutorialTargetGroundBosses,
    .tutorialVisit = TutorialGroundBosses,
    .indicatorSource = kGroundBossTargets,
    .indicatorVisit = IndicatorGroundBosses,
    .droneType = soundSourceGroundBoss,
    .droneCount = SlotCount<kGroundBosses>,
    .droneObject = GroundBossObject,
    .script = ScriptGroundBosses,
};
