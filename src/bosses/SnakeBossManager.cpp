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
