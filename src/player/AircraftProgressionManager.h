// The data manager of aircraft progression.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the aircraft progression manager is not there yet.
#pragma once

#include <cstdint>

#include "ResourceManager.h"

class MResourceFile;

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
    // Reads the scenario's records from the open container.
    bool ReadAircraftProgressionPropertiesResources(MResourceFile* file);
    // Gives the player the starting aircraft of a new game. Until the
    // progression records are read, the scenario's first aircraft record.
    bool InitializeStartingAircraft();
    // Recounts the player's aircraft. Until prices and authorizations are
    // read, nothing can be bought.
    void UpdateCurrentAircraft();
    bool CanBuyAuthorizedPlane();
    bool AutomaticallyBuyBestPlane();

    int32_t initialized = 0;
};

extern AircraftProgressionManager aircraftProgressionManager;
