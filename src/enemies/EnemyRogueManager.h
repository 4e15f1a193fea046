// The data manager of rogue pilot records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the enemy rogue manager is not there yet.
#pragma once

#include <cstdint>

class EnemyRogueManager
{
public:
    static EnemyRogueManager* enemyRogueManager;

    EnemyRogueManager();
    ~EnemyRogueManager();
    EnemyRogueManager(const EnemyRogueManager&) = delete;
    EnemyRogueManager& operator=(const EnemyRogueManager&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern EnemyRogueManager enemyRogueManager;
