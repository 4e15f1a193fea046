#include "EnemyRogueManager.h"

#include "Logger.h"

EnemyRogueManager* EnemyRogueManager::enemyRogueManager = nullptr;
EnemyRogueManager enemyRogueManager;

EnemyRogueManager::EnemyRogueManager()
{
    enemyRogueManager = this;
}

EnemyRogueManager::~EnemyRogueManager()
{
    if (enemyRogueManager == this)
        enemyRogueManager = nullptr;
}

bool EnemyRogueManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The enemy rogue manager is not built yet.");
    initialized = 1;
    return true;
}

bool EnemyRogueManager::ReadEnemyRogueResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The enemy rogue manager is not built yet; its records are not read.");
    return false;
}

bool EnemyRogueManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The enemy rogue manager is not built yet; it holds no records to delete.");
    return true;
}

bool EnemyRogueManager::GetResourceIndex(uint32_t, uint32_t*) const
{
    return false;
}
