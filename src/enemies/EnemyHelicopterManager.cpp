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
