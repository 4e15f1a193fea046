#include "GroundUnitManager.h"

#include "Logger.h"

GroundUnitManager* GroundUnitManager::groundUnitManager = nullptr;
GroundUnitManager groundUnitManager;

GroundUnitManager::GroundUnitManager()
{
    groundUnitManager = this;
}

GroundUnitManager::~GroundUnitManager()
{
    if (groundUnitManager == this)
        groundUnitManager = nullptr;
}

bool GroundUnitManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The ground unit manager is not built yet.");
    initialized = 1;
    return true;
}

bool GroundUnitManager::ReadGroundUnitResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The ground unit manager is not built yet; its records are not read.");
    return false;
}

bool GroundUnitManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The ground unit manager is not built yet; it holds no records to delete.");
    return true;
}
