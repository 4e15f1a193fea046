#include "ExplosionManager.h"

#include "Logger.h"

ExplosionManager* ExplosionManager::explosionManager = nullptr;
ExplosionManager explosionManager;

ExplosionManager::ExplosionManager()
{
    explosionManager = this;
}

ExplosionManager::~ExplosionManager()
{
    if (explosionManager == this)
        explosionManager = nullptr;
}

bool ExplosionManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The explosion manager is not built yet.");
    initialized = 1;
    return true;
}
