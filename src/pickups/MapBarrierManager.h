// The data manager of map barrier records.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the map barrier manager is not there yet.
#pragma once

#include <cstdint>

#include "ResourceManager.h"

class MResourceFile;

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
    // Reads the scenario's records from the open container.
    bool ReadMapBarrierResources(MResourceFile* file, ResourceManager::ProgressCallback callback);
    // Deletes the records with IDs in the inclusive range.
    bool DeleteResources(uint32_t firstID, uint32_t lastID);

    int32_t initialized = 0;
};

extern MapBarrierManager mapBarrierManager;
