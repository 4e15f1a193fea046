// Homing missiles do not choose their own targets: once a world step, before
// anything moves, the projectile pool is walked and every homing missile that
// has lost or never had a target is given the nearest one it can acquire. A
// missile of the player's side chooses among the enemies, one of the enemies'
// side only the controlled aircraft. The same walk decides whether the HUD's
// incoming-missile placard shows.
#pragma once

#include <cstdint>

#include "Projectile.h"

struct World;

// The walk over the world's projectiles. The world's hit group keeps what
// it finds: `incomingMissile`, set by each active enemy missile that
// announces itself and did not ask for a target on this step, and
// `controlledAircraftTargetable`, whether an enemy missile may lock on the
// controlled aircraft (refreshed at the start of every walk: an aircraft
// flying under control, not in a warp; enemy missiles read it through their
// lock).
void UpdateProjectileTargetting(World& w);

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

// Within an aircraft, helicopter or rogue pool, the targetable craft in list
// order.
template <typename CraftPool>
void ConsiderEnemyCraft(CraftPool& pool, const Projectile& missile, MissileTargetChoice* choice)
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
