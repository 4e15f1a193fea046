// The data manager of player aircraft records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the player aircraft manager is not there yet.
#pragma once

#include <cstdint>

class PlayerAircraftManager
{
public:
    static PlayerAircraftManager* playerAircraftManager;

    PlayerAircraftManager();
    ~PlayerAircraftManager();
    PlayerAircraftManager(const PlayerAircraftManager&) = delete;
    PlayerAircraftManager& operator=(const PlayerAircraftManager&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern PlayerAircraftManager playerAircraftManager;
