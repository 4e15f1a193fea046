// Family fixtures fly an aircraft of their own as the controlled one: the
// families steer, aim and count distances by it. It is the controlled
// aircraft of a pool of the player's craft the fixture lends its own pool
// (the fixture's, or the world's for the tests of the game's passes, which
// gets back the controlled aircraft it had once the test ends).
#pragma once

#include "PlayerAircraft.h"
#include "PlayerAircraftList.h"

struct StandInPlayers
{
    // Takes the pool's controlled aircraft away for the test.
    void Begin()
    {
        before = pool->controlledAircraft;
        pool->controlledAircraft = nullptr;
    }
    void End() { pool->controlledAircraft = before; }

    void Place(PlayerAircraft& player, double x, double y, double heading)
    {
        player.x = x;
        player.y = y;
        player.heading = heading;
        pool->controlledAircraft = &player;
    }

    PlayerAircraftList own;
    PlayerAircraftList* pool = &own;
    PlayerAircraft* before = nullptr;
};
