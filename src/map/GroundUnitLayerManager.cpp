#include "GroundUnitLayerManager.h"

#include "Logger.h"

GroundUnitLayerManager* GroundUnitLayerManager::groundUnitLayerManager = nullptr;
GroundUnitLayerManager groundUnitLayerManager;

GroundUnitLayerManager::GroundUnitLayerManager()
{
    groundUnitLayerManager = this;
}

GroundUnitLayerManager::~GroundUnitLayerManager()
{
    if (groundUnitLayerManager == this)
        groundUnitLayerManager = nullptr;
}

bool GroundUnitLayerManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The ground unit layer manager is not built yet.");
    initialized = 1;
    return true;
}
