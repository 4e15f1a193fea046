// The data manager of debris records.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the debris manager is not there yet.
#pragma once

#include <cstdint>

#include "ResourceManager.h"

class MResourceFile;

class DebrisManager
{
public:
    static DebrisManager* debrisManager;

    DebrisManager();
    ~DebrisManager();
    DebrisManager(const DebrisManager&) = delete;
    DebrisManager& operator=(const DebrisManager&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadDebrisResources(MResourceFile* file, ResourceManager::ProgressCallback callback);
    // Deletes the records with IDs in the inclusive range.
    bool DeleteResources(uint32_t firstID, uint32_t lastID);

    int32_t initialized = 0;
};

extern DebrisManager debrisManager;
