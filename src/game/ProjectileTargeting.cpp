#include "ProjectileTargeting.h"
#include "World.h"

#include "BossList.h"
#include "AirBarrierList.h"
#include "EnemyAircraftList.h"
#include "EnemyHelicopterList.h"
#include "EnemyRogueList.h"
#include "GroundBossList.h"
#include "HudItems.h"
#include "PlayerAircraft.h"
#include "PlayerAircraftList.h"
#include "Projectile.h"
#include "ProjectileList.h"
#include "SnakeBossList.h"
#include "WorldKindParts.h"
#include "WorldKinds.h"


// The object a player's missile locks on so far, by the best score of the
// kinds searched; none (`alive` null) until one is found.
struct MissileTargetChoice
{
    // No candidate scores this high: the best score a search starts from.
    static constexpr double kNoCandidateScore = 1.0e12;
    double score = kNoCandidateScore;
    const uint32_t* alive = nullptr;
    const uint32_t* acquireable = nullptr;
    const double* x = nullptr;
    const double* y = nullptr;
    double radius = 0.0;
};

namespace {

using TargetChoice = MissileTargetChoice;

// The kinds' rows order the search (the craft pools; the air, ground and
// snake bosses; then the air barriers). Within an aircraft, helicopter or rogue pool, the
// targetable craft in list order.
template <typename CraftPool>
void ConsiderEnemyCraft(CraftPool& pool, const Projectile& missile, TargetChoice* choice)
{
    if (!pool.initialized)
        return;
    for (auto* slot = pool.firstObject; slot != nullptr; slot = slot->nextInList)
    {
        const auto& craft = *slot;
        if (craft.targetable == 0)
            continue;
        double score = 0.0;
        if (!missile.IsTargetAcquireable(craft.x, craft.y, &score) || !(score < choice->score))
            continue;
        choice->score = score;
        choice->alive = &craft.active;
        choice->acquireable = &craft.targetable;
        choice->x = &craft.x;
        choice->y = &craft.y;
        choice->radius = craft.collisionRadius;
    }
}

// The target points of the snake bosses alive or hit: head, units, tail and
// tentacles, each while it is an active target.
void ConsiderSnakeBosses(World& w, const Projectile& missile, TargetChoice* choice)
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

// Air bosses by their centre, those a missile may lock on in list order.
void ConsiderAirBosses(BossList& pool, const Projectile& missile, TargetChoice* choice)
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

// The ground bosses a missile may lock on (alive or hit, arrived), each by
// its points in order: the active turrets of its turret slots not recorded
// as destroyed, then its collision circles. The boss is taken whole: the
// missile flies at its centre, whichever point brought it in.
void ConsiderGroundBosses(GroundBossList& pool, const Projectile& missile, TargetChoice* choice)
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

// An air barrier is acquired by its anchor point; the missile then follows its body point.
void ConsiderAirBarriers(AirBarrierList& pool, const Projectile& missile, TargetChoice* choice)
{
    if (!pool.initialized)
        return;
    for (AirBarrierList::Slot* barrier = pool.firstObject; barrier != nullptr; barrier = barrier->nextInList)
    {
        double score = 0.0;
        if (barrier->acquireable == 0 || !missile.IsTargetAcquireable(barrier->anchorX, barrier->anchorY, &score) ||
            !(score < choice->score))
            continue;
        choice->score = score;
        choice->alive = &barrier->active;
        choice->acquireable = &barrier->acquireable;
        choice->x = &barrier->bodyX;
        choice->y = &barrier->bodyY;
        choice->radius = barrier->targetRadius;
    }
}

void AimPlayersMissile(World& w, Projectile* missile)
{
    TargetChoice choice;
    for (const WorldKind* kind : WorldKindsByMissileRank())
        kind->missileSearch.run(w, *missile, &choice);
    if (choice.alive != nullptr)
        missile->NewTargetAcquired(Projectile::kMissileTargetEnemy, choice.alive, choice.acquireable, choice.x,
                                   choice.y, choice.radius);
}

void AimEnemyMissile(Projectile* missile, PlayerAircraft* aircraft, uint32_t* controlledAircraftTargetable)
{
    if (*controlledAircraftTargetable == 0)
        return;
    // Without a controlled aircraft the position tested is (0, 0), and there
    // is nothing to lock on.
    const double x = aircraft != nullptr ? aircraft->x : 0.0;
    const double y = aircraft != nullptr ? aircraft->y : 0.0;
    if (!missile->IsTargetAcquireable(x, y, nullptr) || aircraft == nullptr)
        return;
    missile->NewTargetAcquired(Projectile::kMissileTargetPlayer, &aircraft->active, controlledAircraftTargetable,
                               &aircraft->x, &aircraft->y, 0.0);
}

} // namespace

void missile_kinds::EnemyAircraft(World& w, const Projectile& missile, MissileTargetChoice* choice)
{
    ConsiderEnemyCraft(w.enemyAircraftList, missile, choice);
}

void missile_kinds::Helicopters(World& w, const Projectile& missile, MissileTargetChoice* choice)
{
    ConsiderEnemyCraft(w.enemyHelicopterList, missile, choice);
}

void missile_kinds::Rogues(World& w, const Projectile& missile, MissileTargetChoice* choice)
{
    ConsiderEnemyCraft(w.enemyRogueList, missile, choice);
}

void missile_kinds::SnakeBosses(World& w, const Projectile& missile, MissileTargetChoice* choice)
{
    ConsiderSnakeBosses(w, missile, choice);
}

void missile_kinds::AirBosses(World& w, const Projectile& missile, MissileTargetChoice* choice)
{
    ConsiderAirBosses(w.bossList, missile, choice);
}

void missile_kinds::GroundBosses(World& w, const Projectile& missile, MissileTargetChoice* choice)
{
    ConsiderGroundBosses(w.groundBossList, missile, choice);
}

void missile_kinds::AirBarriers(World& w, const Projectile& missile, MissileTargetChoice* choice)
{
    ConsiderAirBarriers(w.airBarrierList, missile, choice);
}

void UpdateProjectileTargetting(World& w)
{
    World::Hits& hits = w.hits;
    hits.incomingMissile = 0;
    PlayerAircraft* aircraft = w.playerAircraftList.controlledAircraft;
    hits.controlledAircraftTargetable = aircraft != nullptr && aircraft->active != 0 &&
                                   aircraft->mode == PlayerAircraft::Flying && aircraft->warpSpin == 0;

    ProjectileList* pool = w.effects.projectiles;
    if (pool->initialized)
    {
        for (uint16_t slot = 0; slot < pool->Count(); ++slot)
        {
            Projectile* projectile = &(*pool)[slot];
            if (projectile->active == 0)
                continue;
            if (projectile->IsNewTargetNeeded())
            {
                if (projectile->owner == Projectile::kProjectileOwnerPlayer)
                    AimPlayersMissile(w, projectile);
                else
                    AimEnemyMissile(projectile, aircraft, &hits.controlledAircraftTargetable);
            }
            else if (projectile->projectileType == ProjectilePropertiesResource::kMissile &&
                     (projectile->owner == Projectile::kProjectileOwnerAirEnemy ||
                      projectile->owner == Projectile::kProjectileOwnerGroundEnemy) &&
                     projectile->missile.showLockWarning != 0)
                hits.incomingMissile = 1;
        }
    }

    if (hits.incomingMissile == 1)
        w.hud.StartMissileEntry();
    else
        w.hud.StartMissileExit();
}
