#include "AircraftProgressionManager.h"

#include "Logger.h"

AircraftProgressionManager* AircraftProgressionManager::aircraftProgressionManager = nullptr;
AircraftProgressionManager aircraftProgressionManager;

AircraftProgressionManager::AircraftProgressionManager()
{
    aircraftProgressionManager = this;
}

AircraftProgressionManager::~AircraftProgressionManager()
{
    if (aircraftProgressionManager == this)
        aircraftProgressionManager = nullptr;
}

bool AircraftProgressionManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The aircraft progression manager is not built yet.");
    initialized = 1;
    return true;
}

bool AircraftProgressionManager::ReadAircraftProgressionPropertiesResources(MResourceFile*)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The aircraft progression manager is not built yet; its records are not read.");
    return false;
}
