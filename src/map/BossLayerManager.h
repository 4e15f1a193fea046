// The data manager of boss layer records.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the boss layer manager is not there yet.
#pragma once

#include <cstdint>

#include "ResourceManager.h"

class MResourceFile;

class BossLayerManager
{
public:
    static BossLayerManager* bossLayerManager;

    BossLayerManager();
    ~BossLayerManager();
    BossLayerManager(const BossLayerManager&) = delete;
    BossLayerManager& operator=(const BossLayerManager&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadBossLayerResources(MResourceFile* file, ResourceManager::ProgressCallback callback);
    // Sets up the boss layer of a map.
    bool InitializeBossLayer(uint32_t mapIndex);

    int32_t initialized = 0;
};

extern BossLayerManager bossLayerManager;
