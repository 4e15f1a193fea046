#include "BossManager.h"

#include "Logger.h"

BossManager* BossManager::bossManager = nullptr;
BossManager bossManager;

BossManager::BossManager()
{
    bossManager = this;
}

BossManager::~BossManager()
{
    if (bossManager == this)
        bossManager = nullptr;
}

bool BossManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The boss manager is not built yet.");
    initialized = 1;
    return true;
}
