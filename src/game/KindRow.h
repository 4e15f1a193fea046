// What the rows of the kinds share: the row's parts a kind whose pool needs
// nothing of its own names by its pool's address (`Of`: a function of the
// world giving the pool, the same for a const world and a changing one).
// Every file of src/game/kinds/ includes it; so does a kind kept elsewhere.
#pragma once

#include "CarrierLanding.h"
#include "Collisions.h"
#include "LevelScript.h"
#include "SoundLoops.h"
#include "World.h"
#include "WorldEffects.h"
#include "WorldKindList.h"
#include "WorldKinds.h"

namespace kind_row {

template <auto Of>
const void* PoolOf(const World& w)
{
    return Of(w);
}

template <auto Of>
void Update(World& w)
{
    Of(w)->Update();
}

// The linked list a pool is, whatever its own class adds.
template <class T>
const LinkedObjectList<T>& LinkedList(const LinkedObjectList<T>& list)
{
    return list;
}

// Makes a linked pool ready unless it is; true when it is ready.
template <auto Of>
bool Prepare(World& w)
{
    auto* pool = Of(w);
    return LinkedList(*pool).initialized || pool->Initialize();
}

// A pool that reads the player's aircraft and throws the world's effects is
// lent both.
template <auto Of>
void LendPlayerAndEffects(World& w)
{
    Of(w)->playerAircraftList = &w.playerAircraftList;
    Of(w)->effects = &w.effects;
}

// The world's making lends a pool whose objects draw the world's generator,
// and a map's layer that animates or emits the world's clock.
template <auto Of>
void LendGenerator(World& w)
{
    Of(w)->random = &w.random;
}

template <auto Of>
void LendClock(World& w)
{
    Of(w)->videoTimer = &w.timer;
}

// A pool of craft that fly in the collision field steers by its flight field.
template <auto Of>
void LendFlightField(World& w, const EnemyFlightField& field)
{
    Of(w)->field = field;
}

// A new game clears a pool (the effects' pools are lent, maybe none).
template <auto Of>
void Clear(World& w)
{
    if (auto* pool = Of(w); pool != nullptr)
        pool->Clear();
}

// Whether a linked pool has anything live to draw.
template <auto Of>
bool HasObjects(const World& w)
{
    const auto* pool = Of(w);
    return pool != nullptr && pool->initialized && pool->numberObjects > 0;
}

// A linked pool's slot count, while the pool is ready.
template <auto Of>
uint32_t SlotCount(const World& w)
{
    const auto* pool = Of(w);
    return pool->initialized ? pool->numberAllocated : 0;
}

template <auto Of>
void Glows(const World& w)
{
    Of(w)->DrawGlow(w.viewTransform);
}

template <auto Of>
void Bodies(const World& w)
{
    Of(w)->Draw(w.viewTransform);
}

// The controlled aircraft, which the ground families aim at.
inline PlayerAircraft* Controlled(World& w)
{
    return w.playerAircraftList.controlledAircraft;
}

} // namespace kind_row
