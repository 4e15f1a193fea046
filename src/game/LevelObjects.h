// What several kinds' rows share when a level begins: ending the objects of a
// pool still in play from the last level, and starting the level's objects of
// a kind at random points of the map. Each kind's own emptying and starts are
// in its file under game/kinds/.
#pragma once

#include <cstdint>

#include "GameLevel.h"
#include "RandomNumber.h"
#include "World.h"

// Every pooled object switched off, then the pool's update unlinks it.
template <class Pool>
void EmptyPool(Pool& pool)
{
    for (auto* object = pool.GetFirstLinkedObject(); object != nullptr; object = pool.GetNextLinkedObject())
        object->objectActive = false;
    pool.Update();
}

// Every craft of an enemy aircraft or helicopter pool, flying or not, is
// stopped at once; the pool's update then empties the active list.
template <typename CraftPool>
void EmptyEnemyCraft(CraftPool& pool)
{
    for (uint16_t i = 0; i < pool.numberAllocated; ++i)
    {
        auto* craft = pool.GetObject(i);
        craft->active = 0;
        craft->mode = 0;
        craft->objectActive = false;
    }
    pool.Update();
}

// Each object the level's groups drew, of the group's record, at a random
// point of the map `inset` units inside its edges (x drawn before y).
template <uint32_t N, class Start>
void StartAtRandomPoints(World& w, const GameLevel::GroupList<N>& groups, double inset, Start start)
{
    const Collisions& field = w.field;
    for (uint32_t group = 0; group < groups.number; ++group)
        for (uint32_t k = 0; k < groups.groups[group].drawnCount; ++k)
        {
            const double x = Uniform(w.random, field.mapMinX + inset, field.mapMaxX - inset);
            const double y = Uniform(w.random, field.mapMinY + inset, field.mapMaxY - inset);
            start(groups.groups[group].resourceIndex, x, y);
        }
}
