// The data manager of particle records.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the particle manager is not there yet.
#pragma once

#include <cstdint>

#include "ResourceManager.h"

class MResourceFile;

class ParticleManager
{
public:
    static ParticleManager* particleManager;

    ParticleManager();
    ~ParticleManager();
    ParticleManager(const ParticleManager&) = delete;
    ParticleManager& operator=(const ParticleManager&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadParticleResources(MResourceFile* file, ResourceManager::ProgressCallback callback);
    // Deletes the records with IDs in the inclusive range.
    bool DeleteResources(uint32_t firstID, uint32_t lastID);

    int32_t initialized = 0;
};

extern ParticleManager particleManager;
