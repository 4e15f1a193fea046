// The data manager of ground unit layer records.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the ground unit layer manager is not there yet.
#pragma once

#include <cstdint>

#include "ResourceManager.h"

class MResourceFile;

class GroundUnitLayerManager
{
public:
    static GroundUnitLayerManager* groundUnitLayerManager;

    GroundUnitLayerManager();
    ~GroundUnitLayerManager();
    GroundUnitLayerManager(const GroundUnitLayerManager&) = delete;
    GroundUnitLayerManager& operator=(const GroundUnitLayerManager&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadGroundUnitLayerResources(MResourceFile* file, ResourceManager::ProgressCallback callback);
    // Sets up the ground unit layer of a map.
    bool InitializeGroundUnitLayer(uint32_t mapIndex);
    // Deletes the records with IDs in the inclusive range.
    bool DeleteResources(uint32_t firstID, uint32_t lastID);

    int32_t initialized = 0;
};

extern GroundUnitLayerManager groundUnitLayerManager;
