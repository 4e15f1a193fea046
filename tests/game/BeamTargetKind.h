// The kind a beam of the mega ball holds, by the kind's name.
#pragma once

#include <string_view>

#include "World.h"
#include "WorldKinds.h"

// The name of the kind whose object beam `b` of `w`'s mega ball holds; empty
// while it holds none.
inline std::string_view BeamTargetKind(const World& w, uint32_t b)
{
    const WorldKind* kind = WorldKindOfNumber(w.megaBall.goodyMegaBallEnemyType[b]);
    return kind != nullptr ? kind->name : "";
}
