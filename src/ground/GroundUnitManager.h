// The data manager of ground unit records.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the ground unit manager is not there yet.
#pragma once

#include <cstdint>

#include "ResourceManager.h"

class MResourceFile;

class GroundUnitManager
{
public:
    static GroundUnitManager* groundUnitManager;

    GroundUnitManager();
    ~GroundUnitManager();
    GroundUnitManager(const GroundUnitManager&) = delete;
    GroundUnitManager& operator=(const GroundUnitManager&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadGroundUnitResources(MResourceFile* file, ResourceManager::ProgressCallback callback);
    // Deletes the records with IDs in the inclusive range.
    bool DeleteResources(uint32_t firstID, uint32_t lastID);

    int32_t initialized = 0;
};

extern GroundUnitManager groundUnitManager;
