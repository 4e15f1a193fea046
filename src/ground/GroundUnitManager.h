// The data manager of ground unit records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the ground unit manager is not there yet.
#pragma once

#include <cstdint>

class GroundUnitManager
{
public:
    static GroundUnitManager* groundUnitManager;

    GroundUnitManager();
    ~GroundUnitManager();
    GroundUnitManager(const GroundUnitManager&) = delete;
    GroundUnitManager& operator=(const GroundUnitManager&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern GroundUnitManager groundUnitManager;
