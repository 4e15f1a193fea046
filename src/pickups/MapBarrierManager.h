// The data manager of map barrier records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the map barrier manager is not there yet.
#pragma once

#include <cstdint>

class MapBarrierManager
{
public:
    static MapBarrierManager* mapBarrierManager;

    MapBarrierManager();
    ~MapBarrierManager();
    MapBarrierManager(const MapBarrierManager&) = delete;
    MapBarrierManager& operator=(const MapBarrierManager&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern MapBarrierManager mapBarrierManager;
