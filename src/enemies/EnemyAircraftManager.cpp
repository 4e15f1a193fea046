#include "EnemyAircraftManager.h"

#include "Logger.h"

EnemyAircraftManager* EnemyAircraftManager::enemyAircraftManager = nullptr;
EnemyAircraftManager enemyAircraftManager;

EnemyAircraftManager::EnemyAircraftManager()
{
    enemyAircraftManager = this;
}

EnemyAircraftManager::~EnemyAircraftManager()
{
    if (enemyAircraftManager == this)
        enemyAircraftManager = nullptr;
}

bool EnemyAircraftManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The enemy aircraft manager is not built yet.");
    initialized = 1;
    return true;
}

bool EnemyAircraftManager::ReadEnemyAircraftResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The enemy aircraft manager is not built yet; its records are not read.");
    return false;
}

bool EnemyAircraftManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The enemy aircraft manager is not built yet; it holds no records to delete.");
    return true;
}

bool EnemyAircraftManager::GetResourceIndex(uint32_t, uint32_t*) const
{
    return false;
}
