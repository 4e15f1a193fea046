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

bool BossLayerManager::ReadBossLayerResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The boss layer manager is not built yet; its records are not read.");
    return false;
}

bool BossLayerManager::InitializeBossLayer(uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The boss layer manager is not built yet; InitializeBossLayer does nothing.");
    return false;
}
