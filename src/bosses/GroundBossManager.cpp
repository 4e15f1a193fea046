#include "GroundBossManager.h"

#include "Logger.h"

GroundBossManager* GroundBossManager::groundBossManager = nullptr;
GroundBossManager groundBossManager;

GroundBossManager::GroundBossManager()
{
    groundBossManager = this;
}

GroundBossManager::~GroundBossManager()
{
    if (groundBossManager == this)
        groundBossManager = nullptr;
}

bool GroundBossManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The ground boss manager is not built yet.");
    initialized = 1;
    return true;
}

bool GroundBossManager::ReadGroundBossResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The ground boss manager is not built yet; its records are not read.");
    return false;
}

bool GroundBossManager::UpdateExternalReferences()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The ground boss manager is not built yet; UpdateExternalReferences does nothing.");
    return false;
}

bool GroundBossManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The ground boss manager is not built yet; it holds no records to delete.");
    return true;
}

bool GroundBossManager::GetResourceIndex(uint32_t, uint32_t*) const
{
    return false;
}
