// The walk the world's readers share over an object pool: every object in
// the pool's list, in list order, without touching the pool's own cursor (so
// a reader may walk while the pool is between steps of its own iteration).
#pragma once

namespace pool_walk {

// Gives every object of the pool (a world's, never none) to `each` until it
// returns true; nothing for a pool not initialised.
template <typename Pool, typename Each>
void Walk(const Pool* pool, Each each)
{
    if (!pool->initialized)
        return;
    for (const auto* object = pool->firstObject; object != nullptr; object = object->nextInList)
        if (each(*object))
            return;
}

} // namespace pool_walk
