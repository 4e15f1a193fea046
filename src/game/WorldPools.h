// The object pools only a game fills: the enemy aircraft and helicopters, the
// ground units, the air and map barriers, the air, ground and snake bosses
// and the in-game messages. Together they hold several megabytes of slots that the menus never
// touch, so they are made ready when the first game begins instead of at
// start-up, which then pays neither their memory nor the time to fill it.
// The start-up still sets each pool's settings; a pool made ready earlier (a
// test, a tool) is left as it is.
//
// The world owns its pools; the families that reach another family's pool
// (the placement layers placing their units, the objects that launch
// aircraft or keep clear of the carrier) are lent it once by LendWorldPools.
// All three walk the kinds' rows (WorldKinds.h): each row names its pool's
// lending, its settings and its readying.
#pragma once

#include "World.h"

// Hands the world's pools to the families that reach them; the start-up calls
// it once, before any pool is made ready. Main thread.
void LendWorldPools(World& w);

// Gives each pool its settings (the world's tables, collision field, HUD and
// goodies) in the order of the rows' ranks, making ready those the menus use
// too; the start-up calls it once, after LendWorldPools and once the world's
// collision field is ready. Main thread.
void WireWorldPools(World& w);

// Makes ready each of those pools not ready yet, in the order of the rows'
// ranks, then the messages; true when all are ready. Main thread.
bool PrepareWorldPools(World& w);

// A pool whose objects read the world's tables, enter its collision field
// and drop goodies.
template <class Pool>
void LendTablesFieldAndGoodies(World& w, Pool& pool)
{
    pool.tables = w.tables;
    pool.collisions = &w.field;
    pool.goodies = &w.goodies;
}
