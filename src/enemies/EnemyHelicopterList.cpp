#include "EnemyHelicopterList.h"

#include "Logger.h"

EnemyHelicopterList* EnemyHelicopterList::enemyHelicopterList = nullptr;
EnemyHelicopterList enemyHelicopterList;

EnemyHelicopterList::EnemyHelicopterList()
{
    enemyHelicopterList = this;
}

EnemyHelicopterList::~EnemyHelicopterList()
{
    if (enemyHelicopterList == this)
        enemyHelicopterList = nullptr;
}

bool EnemyHelicopterList::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The enemy helicopter list is not built yet.");
    initialized = 1;
    return true;
}
