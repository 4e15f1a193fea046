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
