// The data manager of particle layer records.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the particle layer manager is not there yet.
#pragma once

#include <cstdint>

#include "ResourceManager.h"

class MResourceFile;

class ParticleLayerManager
{
public:
    static ParticleLayerManager* particleLayerManager;

    ParticleLayerManager();
    ~ParticleLayerManager();
    ParticleLayerManager(const ParticleLayerManager&) = delete;
    ParticleLayerManager& operator=(const ParticleLayerManager&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadParticleLayerResources(MResourceFile* file, ResourceManager::ProgressCallback callback);
    // Sets up the particle layer of a map.
    bool InitializeParticleLayer(uint32_t mapIndex);

    int32_t initialized = 0;
};

extern ParticleLayerManager particleLayerManager;
