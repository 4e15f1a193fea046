// The data manager of aircraft progression.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the aircraft progression manager is not there yet.
#pragma once

#include <cstdint>

class AircraftProgressionManager
{
public:
    static AircraftProgressionManager* aircraftProgressionManager;

    AircraftProgressionManager();
    ~AircraftProgressionManager();
    AircraftProgressionManager(const AircraftProgressionManager&) = delete;
    AircraftProgressionManager& operator=(const AircraftProgressionManager&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern AircraftProgressionManager aircraftProgressionManager;
