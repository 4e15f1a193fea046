// The data manager of enemy aircraft records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the enemy aircraft manager is not there yet.
#pragma once

#include <cstdint>

class EnemyAircraftManager
{
public:
    static EnemyAircraftManager* enemyAircraftManager;

    EnemyAircraftManager();
    ~EnemyAircraftManager();
    EnemyAircraftManager(const EnemyAircraftManager&) = delete;
    EnemyAircraftManager& operator=(const EnemyAircraftManager&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern EnemyAircraftManager enemyAircraftManager;
