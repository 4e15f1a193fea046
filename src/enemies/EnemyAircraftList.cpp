#include "EnemyAircraftList.h"

#include "Logger.h"

EnemyAircraftList* EnemyAircraftList::enemyAircraftList = nullptr;
EnemyAircraftList enemyAircraftList;

EnemyAircraftList::EnemyAircraftList()
{
    enemyAircraftList = this;
}

EnemyAircraftList::~EnemyAircraftList()
{
    if (enemyAircraftList == this)
        enemyAircraftList = nullptr;
}

bool EnemyAircraftList::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The enemy aircraft list is not built yet.");
    initialized = 1;
    return true;
}
