#include "ProjectileManager.h"

#include "Logger.h"

ProjectileManager* ProjectileManager::projectileManager = nullptr;
ProjectileManager projectileManager;

ProjectileManager::ProjectileManager()
{
    projectileManager = this;
}

ProjectileManager::~ProjectileManager()
{
    if (projectileManager == this)
        projectileManager = nullptr;
}

bool ProjectileManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The projectile manager is not built yet.");
    initialized = 1;
    return true;
}

bool ProjectileManager::ReadProjectileResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The projectile manager is not built yet; its records are not read.");
    return false;
}

bool ProjectileManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The projectile manager is not built yet; it holds no records to delete.");
    return true;
}
