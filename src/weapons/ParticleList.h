// The pool of particles.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the particle list is not there yet.
#pragma once

#include <cstdint>

class ParticleList
{
public:
    static ParticleList* particleList;

    ParticleList();
    ~ParticleList();
    ParticleList(const ParticleList&) = delete;
    ParticleList& operator=(const ParticleList&) = delete;

    // Allocates the particle pool.
    bool InitializeParticles();

    int32_t initialized = 0;
    // Search strides of the pooled list: past a busy slot, and from a slot just taken.
    uint16_t probeStep = 1;
    uint16_t advanceStep = 1;
};

extern ParticleList particleList;
