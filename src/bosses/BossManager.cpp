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

bool BossManager::ReadBossResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The boss manager is not built yet; its records are not read.");
    return false;
}

bool BossManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The boss manager is not built yet; it holds no records to delete.");
    return true;
}

bool BossManager::GetResourceIndex(uint32_t, uint32_t*) const
{
    return false;
}
