#include "EnemyHelicopterManager.h"

#include "Logger.h"

EnemyHelicopterManager* EnemyHelicopterManager::enemyHelicopterManager = nullptr;
EnemyHelicopterManager enemyHelicopterManager;

EnemyHelicopterManager::EnemyHelicopterManager()
{
    enemyHelicopterManager = this;
}

EnemyHelicopterManager::~EnemyHelicopterManager()
{
    if (enemyHelicopterManager == this)
        enemyHelicopterManager = nullptr;
}

bool EnemyHelicopterManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The enemy helicopter manager is not built yet.");
    initialized = 1;
    return true;
}

bool EnemyHelicopterManager::ReadEnemyHelicopterResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The enemy helicopter manager is not built yet; its records are not read.");
    return false;
}

bool EnemyHelicopterManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The enemy helicopter manager is not built yet; it holds no records to delete.");
    return true;
}

bool EnemyHelicopterManager::GetResourceIndex(uint32_t, uint32_t*) const
{
    return false;
}
