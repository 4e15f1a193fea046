// The data manager of map barrier layer records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the map barrier layer manager is not there yet.
#pragma once

#include <cstdint>

class MapBarrierLayerManager
{
public:
    static MapBarrierLayerManager* mapBarrierLayerManager;

    MapBarrierLayerManager();
    ~MapBarrierLayerManager();
    MapBarrierLayerManager(const MapBarrierLayerManager&) = delete;
    MapBarrierLayerManager& operator=(const MapBarrierLayerManager&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern MapBarrierLayerManager mapBarrierLayerManager;
