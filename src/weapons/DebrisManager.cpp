#include "DebrisManager.h"

#include "Logger.h"

DebrisManager* DebrisManager::debrisManager = nullptr;
DebrisManager debrisManager;

DebrisManager::DebrisManager()
{
    debrisManager = this;
}

DebrisManager::~DebrisManager()
{
    if (debrisManager == this)
        debrisManager = nullptr;
}

bool DebrisManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The debris manager is not built yet.");
    initialized = 1;
    return true;
}

bool DebrisManager::ReadDebrisResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The debris manager is not built yet; its records are not read.");
    return false;
}

bool DebrisManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The debris manager is not built yet; it holds no records to delete.");
    return true;
}
