// The data manager of ground unit layer records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the ground unit layer manager is not there yet.
#pragma once

#include <cstdint>

class GroundUnitLayerManager
{
public:
    static GroundUnitLayerManager* groundUnitLayerManager;

    GroundUnitLayerManager();
    ~GroundUnitLayerManager();
    GroundUnitLayerManager(const GroundUnitLayerManager&) = delete;
    GroundUnitLayerManager& operator=(const GroundUnitLayerManager&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern GroundUnitLayerManager groundUnitLayerManager;
