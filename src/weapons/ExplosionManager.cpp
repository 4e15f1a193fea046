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

bool ExplosionManager::ReadExplosionResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The explosion manager is not built yet; its records are not read.");
    return false;
}

bool ExplosionManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The explosion manager is not built yet; it holds no records to delete.");
    return true;
}
