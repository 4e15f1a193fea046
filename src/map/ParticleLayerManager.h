// The data manager of particle layer records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the particle layer manager is not there yet.
#pragma once

#include <cstdint>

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

    int32_t initialized = 0;
};

extern ParticleLayerManager particleLayerManager;
