#include "KindRow.h"
#include "ProjectileTargeting.h"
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
    .radarVisit = radar_kinds::GroundBosses,
    .tutorialFamily = kTutorialTargetGroundBosses,
    .tutorialVisit = tutorial_kinds::GroundBosses,
    .indicatorSource = kGroundBossTargets,
    .indicatorVisit = indicator_kinds::GroundBosses,
    .droneType = soundSourceGroundBoss,
    .droneCount = SlotCount<kGroundBosses>,
    .droneObject = drone_kinds::GroundBossObject,
    .script = script_kinds::GroundBosses,
};
