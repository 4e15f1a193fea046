// The data manager of ground boss records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the ground boss manager is not there yet.
#pragma once

#include <cstdint>

class GroundBossManager
{
public:
    static GroundBossManager* groundBossManager;

    GroundBossManager();
    ~GroundBossManager();
    GroundBossManager(const GroundBossManager&) = delete;
    GroundBossManager& operator=(const GroundBossManager&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern GroundBossManager groundBossManager;
