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

bool GroundUnitLayerManager::ReadGroundUnitLayerResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The ground unit layer manager is not built yet; its records are not read.");
    return false;
}

bool GroundUnitLayerManager::InitializeGroundUnitLayer(uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The ground unit layer manager is not built yet; InitializeGroundUnitLayer does nothing.");
    return false;
}

bool GroundUnitLayerManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The ground unit layer manager is not built yet; it holds no records to delete.");
    return true;
}
