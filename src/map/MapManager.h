// The data manager of background maps.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the map manager is not there yet.
#pragma once

#include <cstdint>

class MapManager
{
public:
    static MapManager* mapManager;

    MapManager();
    ~MapManager();
    MapManager(const MapManager&) = delete;
    MapManager& operator=(const MapManager&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern MapManager mapManager;
