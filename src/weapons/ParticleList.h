// The pool of particles.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the particle list is not there yet.
#pragma once

#include <cstdint>

#include "OverlayServices.h"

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
    // One particle of a kind at a point. Not built yet: starts nothing.
    void StartParticle(int32_t kind, double x, double y, double velocity, double bearing, double height,
                       int32_t parent);
    // `count` particles of a kind at a point. Not built yet: starts nothing.
    void StartParticleCluster(int32_t kind, int32_t count, double x, double y, double angle, double velocityX,
                              double velocityY);

    int32_t initialized = 0;
    // Search strides of the pooled list: past a busy slot, and from a slot just taken.
    uint16_t probeStep = 1;
    uint16_t advanceStep = 1;
};

extern ParticleList particleList;

// The particle pool as the overlay effects reach it.
extern const ParticleOperations particleOperations;
