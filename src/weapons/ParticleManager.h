// The data manager of particle records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the particle manager is not there yet.
#pragma once

#include <cstdint>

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

    int32_t initialized = 0;
};

extern ParticleManager particleManager;
