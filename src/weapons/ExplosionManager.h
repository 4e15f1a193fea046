// The data manager of explosion records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the explosion manager is not there yet.
#pragma once

#include <cstdint>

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

    int32_t initialized = 0;
};

extern ExplosionManager explosionManager;
