#include "SnakeBossManager.h"

#include "Logger.h"

SnakeBossManager* SnakeBossManager::snakeBossManager = nullptr;
SnakeBossManager snakeBossManager;

SnakeBossManager::SnakeBossManager()
{
    snakeBossManager = this;
}

SnakeBossManager::~SnakeBossManager()
{
    if (snakeBossManager == this)
        snakeBossManager = nullptr;
}

bool SnakeBossManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The snake boss manager is not built yet.");
    initialized = 1;
    return true;
}

bool SnakeBossManager::ReadSnakeBossResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The snake boss manager is not built yet; its records are not read.");
    return false;
}

bool SnakeBossManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The snake boss manager is not built yet; it holds no records to delete.");
    return true;
}

bool SnakeBossManager::GetResourceIndex(uint32_t, uint32_t*) const
{
    return false;
}
