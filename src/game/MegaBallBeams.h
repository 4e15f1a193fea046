// What the kinds' searches and strikes by the mega ball's beams share: each
// kind's own search and strike live in its file (src/game/kinds/), these
// serve several. Whether a beam holds an object, whether a point is in the
// sphere's range, the free beam, the aiming of a beam, the search and the
// strike of the craft of one pool, and the first circle of a boss in range.
// Only aircraft, helicopters and air barriers are replaced in the survival
// game; no boss is pushed.
#pragma once

#include <cmath>
#include <cstdint>

#include "CombatStatistics.h"
#include "DamageRules.h"
#include "GoodyPowers.h"
#include "MegaBall.h"
#include "World.h"

namespace mega_ball {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPushMagnitude = 256.0;

// Whether an active beam holds the object in slot `unit` of family `type`.
bool Held(World& w, uint16_t type, uint16_t unit);

// Whether (x, y) lies within the sphere's maximum radius.
bool InRange(World& w, double x, double y);

// The first beam neither active nor waiting out its stagger at `now`; -1
// when none is.
int32_t FreeBeam(World& w, double now);

// Gives beam `b` its target: the family, the pool index, for a boss the
// circle that was in range, the words the beam follows.
void AimBeam(World& w, int32_t b, double now, uint16_t type, uint16_t unit, uint32_t circle,
             const uint32_t* active, const double* x, const double* y);

// The craft of one pool (aircraft or helicopters) by their positions.
template <typename List> void TakeCraftTargets(World& w, double now, List& pool, uint16_t type)
{
    if (!pool.initialized)
        return;
    for (auto* craft = pool.GetFirstLinkedObject(); craft != nullptr; craft = pool.GetNextLinkedObject())
    {
        const uint16_t unit = List::SlotOf(craft)->listIndex;
        if (Held(w, type, unit) || !InRange(w, craft->x, craft->y))
            continue;
        const int32_t b = FreeBeam(w, now);
        if (b >= 0)
            AimBeam(w, b, now, type, unit, 0, &craft->active, &craft->x, &craft->y);
    }
}

// The first of a boss's `count` circles whose centre is in range; `count` when none is.
template <typename AnyBoss> uint32_t FirstCircleInRange(World& w, const AnyBoss& boss, uint32_t count)
{
    uint32_t circle = 0;
    double cx = 0.0, cy = 0.0;
    while (circle < count && !(boss.GetCollisionCircleInformation(circle, &cx, &cy, nullptr) && InRange(w, cx, cy)))
        circle++;
    return circle;
}

// An aircraft or a helicopter struck: damaged at its own position and pushed
// away from the sphere, destroyed or not; a kill counts and, in the survival
// game, brings a replacement.
template <typename List, typename Craft>
void StrikeCraft(World& w, List& pool, uint16_t unit, bool (Craft::*damage)(double, double, double), CombatEvent kill,
                 bool (*replace)(World&, uint32_t))
{
    Craft* craft = pool.GetClampedObject(unit);
    if (craft == nullptr)
        return;
    const double tx = craft->x, ty = craft->y;
    if ((craft->*damage)(w.megaBall.goodyMegaBallEnemyDamage, tx, ty))
    {
        CountSpecialKill(w, craft->properties.destructionScore, craft->properties.destructionScorePerLevel, kill);
        if (SurvivalGame())
            replace(w, craft->resourceIndex);
    }
    craft->InitiateExtraPush(kPushMagnitude,
                             kPi / 2.0 - std::atan2(ty - w.megaBall.goodyMegaBallY, tx - w.megaBall.goodyMegaBallX));
}

} // namespace mega_ball

// What a kind's beam search (its row's `ballSearch`, handed the kind's
// number as `target`) that is not the game's own reaches of the beams.
// Whether an active beam holds the object in pool slot `unit` of the kind
// numbered `target`.
bool MegaBallHolds(World& w, uint16_t target, uint16_t unit);
// Whether (x, y) lies within the sphere's maximum radius.
bool MegaBallReaches(World& w, double x, double y);
// Gives the first free beam the object: its kind's number, its pool slot,
// for a boss the circle that was in range, and the words the beam follows
// (`active`: none when the kind's `ballGone` says whether it is gone). False
// when no beam is free.
bool AimFreeMegaBallBeam(World& w, double now, uint16_t target, uint16_t unit, uint32_t circle,
                         const uint32_t* active, const double* x, const double* y);
