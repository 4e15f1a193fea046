// The data manager of explosion records.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the explosion manager is not there yet.
#pragma once

#include <cstdint>

#include "ResourceManager.h"

class MResourceFile;

class ExplosionManager
{
public:
    static ExplosionManager* explosionManager;

    ExplosionManager();
    ~ExplosionManager();
    ExplosionManager(const ExplosionManager&) = delete;
    ExplosionManager& operator=(const ExplosionManager&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadExplosionResources(MResourceFile* file, ResourceManager::ProgressCallback callback);
    // Deletes the records with IDs in the inclusive range.
    bool DeleteResources(uint32_t firstID, uint32_t lastID);

    int32_t initialized = 0;
};

extern ExplosionManager explosionManager;
