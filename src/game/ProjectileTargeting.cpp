/*
 * Gives targets to the projectiles that ask for one and decides whether the missile warning shows.
 * Each walk first refreshes the flag that says whether the controlled aircraft can be locked on,
 * because the aiming inside the loop reads it. The projectile's owner then selects between the
 * search over the enemy kinds and the single test against the aircraft.
 */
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
#include "WorldKinds.h"


namespace {

using TargetChoice = MissileTargetChoice;

// The kinds' rows order the search (the craft pools; the air, ground and
// snake bosses; then the air barriers).
void AimPlayersMissile(World& w, Projectile* missile)
{
    // A fresh choice for each missile, handed from kind to kind. ConsiderEnemyCraft replaces it
    // only for a strictly lower score, so on a tie the candidate found earlier stays.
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
    // Passes addresses rather than values. The flag is the world's own and is rewritten on each
    // walk, so a lock that reads it sees the aircraft enter a warp without being aimed again.
    missile->NewTargetAcquired(Projectile::kMissileTargetPlayer, &aircraft->active, controlledAircraftTargetable,
                               &aircraft->x, &aircraft->y, 0.0);
}

} // namespace

void UpdateProjectileTargetting(World& w)
{
    World::Missiles& missiles = w.missiles;
    missiles.incomingMissile = 0;
    PlayerAircraft* aircraft = w.playerAircraftList.controlledAircraft;
    missiles.controlledAircraftTargetable = aircraft != nullptr && aircraft->active != 0 &&
                                   aircraft->mode == PlayerAircraft::Flying && aircraft->warpSpin == 0;

    ProjectileList* pool = w.effects.projectiles;
    if (pool->initialized)
    {
        for (uint16_t slot = 0; slot < pool->Count(); ++slot)
        {
            Projectile* projectile = &(*pool)[slot];
            // Slots are walked by index, so unused ones have to be skipped here.
            if (projectile->active == 0)
                continue;
            if (projectile->IsNewTargetNeeded())
            {
                if (projectile->owner == Projectile::kProjectileOwnerPlayer)
                    AimPlayersMissile(w, projectile);
                else
                    AimEnemyMissile(projectile, aircraft, &missiles.controlledAircraftTargetable);
            }
            else if (projectile->projectileType == ProjectilePropertiesResource::kMissile &&
                     (projectile->owner == Projectile::kProjectileOwnerAirEnemy ||
                      projectile->owner == Projectile::kProjectileOwnerGroundEnemy) &&
                     projectile->missile.showLockWarning != 0)
                missiles.incomingMissile = 1;
        }
    }

    // One of the two is called on each walk, not just on a change; a pool that is not initialised
    // leads to the exit.
    if (missiles.incomingMissile == 1)
        w.hud.StartMissileEntry();
    else
        w.hud.StartMissileExit();
}
