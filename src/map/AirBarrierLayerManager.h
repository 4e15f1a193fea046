// The data manager of air barrier layer records.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the air barrier layer manager is not there yet.
#pragma once

#include <cstdint>

#include "ResourceManager.h"

class MResourceFile;

class AirBarrierLayerManager
{
public:
    static AirBarrierLayerManager* airBarrierLayerManager;

    AirBarrierLayerManager();
    ~AirBarrierLayerManager();
    AirBarrierLayerManager(const AirBarrierLayerManager&) = delete;
    AirBarrierLayerManager& operator=(const AirBarrierLayerManager&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadAirBarrierLayerResources(MResourceFile* file, ResourceManager::ProgressCallback callback);
    // Sets up the air barrier layer of a map.
    bool InitializeAirBarrierLayer(uint32_t mapIndex);
    // Deletes the records with IDs in the inclusive range.
    bool DeleteResources(uint32_t firstID, uint32_t lastID);

    int32_t initialized = 0;
};

extern AirBarrierLayerManager airBarrierLayerManager;
