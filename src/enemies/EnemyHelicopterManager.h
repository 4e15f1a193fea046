// The data manager of enemy helicopter records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the enemy helicopter manager is not there yet.
#pragma once

#include <cstdint>

class EnemyHelicopterManager
{
public:
    static EnemyHelicopterManager* enemyHelicopterManager;

    EnemyHelicopterManager();
    ~EnemyHelicopterManager();
    EnemyHelicopterManager(const EnemyHelicopterManager&) = delete;
    EnemyHelicopterManager& operator=(const EnemyHelicopterManager&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern EnemyHelicopterManager enemyHelicopterManager;
