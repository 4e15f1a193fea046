#include "BossLayerManager.h"

#include "Logger.h"

BossLayerManager* BossLayerManager::bossLayerManager = nullptr;
BossLayerManager bossLayerManager;

BossLayerManager::BossLayerManager()
{
    bossLayerManager = this;
}

BossLayerManager::~BossLayerManager()
{
    if (bossLayerManager == this)
        bossLayerManager = nullptr;
}

bool BossLayerManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The boss layer manager is not built yet.");
    initialized = 1;
    return true;
}
