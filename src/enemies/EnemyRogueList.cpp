#include "EnemyRogueList.h"

#include "Logger.h"

EnemyRogueList* EnemyRogueList::enemyRogueList = nullptr;
EnemyRogueList enemyRogueList;

EnemyRogueList::EnemyRogueList()
{
    enemyRogueList = this;
}

EnemyRogueList::~EnemyRogueList()
{
    if (enemyRogueList == this)
        enemyRogueList = nullptr;
}

bool EnemyRogueList::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The enemy rogue list is not built yet.");
    initialized = 1;
    return true;
}
