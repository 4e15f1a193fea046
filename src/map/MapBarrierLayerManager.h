// The data manager of map barrier layer records.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the map barrier layer manager is not there yet.
#pragma once

#include <cstdint>

#include "ResourceManager.h"

class MResourceFile;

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
    // Reads the scenario's records from the open container.
    bool ReadMapBarrierLayerResources(MResourceFile* file, ResourceManager::ProgressCallback callback);
    // Sets up the map barrier layer of a map.
    bool InitializeMapBarrierLayer(uint32_t mapIndex);
    // Deletes the records with IDs in the inclusive range.
    bool DeleteResources(uint32_t firstID, uint32_t lastID);

    int32_t initialized = 0;
};

extern MapBarrierLayerManager mapBarrierLayerManager;
