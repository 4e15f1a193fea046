// Family fixtures fly an aircraft of their own as the controlled one: the
// families steer, aim and count distances by it.
#pragma once

#include "PlayerAircraft.h"
#include "PlayerAircraftList.h"

inline void PlaceStandInPlayer(PlayerAircraft& player, double x, double y, double heading)
{
    player.x = x;
    player.y = y;
    player.heading = heading;
    PlayerAircraftList::playerAircraftList->controlledAircraft = &player;
}
