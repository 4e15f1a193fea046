// The data manager of tentacle records.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the tentacle manager is not there yet.
#pragma once

#include <cstdint>

#include "ResourceManager.h"

class MResourceFile;

class TentacleManager
{
public:
    static TentacleManager* tentacleManager;

    TentacleManager();
    ~TentacleManager();
    TentacleManager(const TentacleManager&) = delete;
    TentacleManager& operator=(const TentacleManager&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadTentacleResources(MResourceFile* file, ResourceManager::ProgressCallback callback);
    // Deletes the records with IDs in the inclusive range.
    bool DeleteResources(uint32_t firstID, uint32_t lastID);

    int32_t initialized = 0;
};

extern TentacleManager tentacleManager;
