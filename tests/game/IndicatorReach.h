// The item indicator tests start from a level whose own enemy aircraft,
// helicopters, ground units and goodies are all moved out of the indicator's
// reach, so that only the objects a test places can be found.
#pragma once

#include "EnemyAircraftList.h"
#include "EnemyHelicopterList.h"
#include "GoodyList.h"
#include "GroundUnitList.h"
#include "SharedWorld.h"
#include "World.h"

namespace indicator_reach {

// Beyond the indicator's 10^12 squared-distance limit.
constexpr double kOutOfReach = 2.0e6;

inline void MoveLevelTargetsAway(double fromX)
{
    for (EnemyAircraft* a = world.enemyAircraftList.GetFirstLinkedObject(); a; a = world.enemyAircraftList.GetNextLinkedObject())
        a->x = fromX + kOutOfReach;
    for (EnemyHelicopter* h = world.enemyHelicopterList.GetFirstLinkedObject(); h;
         h = world.enemyHelicopterList.GetNextLinkedObject())
        h->x = fromX + kOutOfReach;
    for (GroundUnit* u = world.groundUnitList.GetFirstLinkedObject(); u; u = world.groundUnitList.GetNextLinkedObject())
        u->x = fromX + kOutOfReach;
    for (Goody* g = world.goodies.GetFirstLinkedObject(); g; g = world.goodies.GetNextLinkedObject())
        g->x = static_cast<float>(fromX + kOutOfReach);
}

} // namespace indicator_reach
