// What the kinds' strikes by the mega bomb's ring share: each kind's own
// strike lives in its file (src/game/kinds/), these serve several. The clock,
// the survival game's place for a replacement boss, and the strike of the
// craft of one pool.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "CombatStatistics.h"
#include "DamageRules.h"
#include "GoodyPowers.h"
#include "MegaBomb.h"
#include "World.h"

namespace mega_bomb {

constexpr double kPi = 3.14159265358979323846;
// An aircraft the ring reaches is flung away from the centre this hard.
constexpr double kPushMagnitude = 256.0;

// The time on the clock of the world it happens in.
double Now(const World& w);

// Where the survival game's replacement of a boss the bomb destroyed comes
// in: three draws, a point of the map and a heading. False, drawing nothing,
// without a collision field.
bool ReplacementPlace(World& w, double* x, double* y, double* heading);

// The craft of one pool (aircraft or helicopters) the ring passes over: each
// struck with the bomb's damage at its own position and flung away from the
// centre, destroyed or not; a kill counts and, in the survival game, brings
// a replacement.
template <typename List, typename Craft, size_t N>
void StrikeCraft(World& w, List* pool, std::array<uint8_t, N>& struck, bool (Craft::*damage)(double, double, double),
                 CombatEvent kill, bool (*replace)(World&, uint32_t))
{
    if (pool == nullptr || !pool->initialized)
        return;
    const double cx = w.megaBomb.goodyMegaBombX, cy = w.megaBomb.goodyMegaBombY;
    Craft* next = nullptr;
    for (Craft* craft = pool->GetFirstLinkedObject(); craft != nullptr; craft = next)
    {
        // Taken first: a replacement started below joins the tail of the list.
        next = List::SlotOf(craft)->nextInList;
        const double dx = craft->x - cx, dy = craft->y - cy;
        if (!MegaBombStrikes(dx, dy, w.megaBomb.goodyMegaBombCurrentRadius, w.megaBomb.goodyMegaBombLastRadiusSquared))
            continue;
        const auto slot = static_cast<size_t>(List::SlotOf(craft) - pool->objects.get());
        if (slot < struck.size())
        {
            if (struck[slot] != 0)
                continue;
            struck[slot] = 1;
        }
        if ((craft->*damage)(w.megaBomb.goodyMegaBombEnemyDamage, craft->x, craft->y))
        {
            CountSpecialKill(w, craft->properties.destructionScore, craft->properties.destructionScorePerLevel, kill);
            if (SurvivalGame())
                replace(w, craft->resourceIndex);
        }
        craft->InitiateExtraPush(kPushMagnitude, kPi / 2.0 - std::atan2(dy, dx));
    }
}

} // namespace mega_bomb
