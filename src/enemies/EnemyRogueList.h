// The pool of rogue pilots.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the enemy rogue list is not there yet.
#pragma once

#include <cstdint>

class EnemyRogueList
{
public:
    static EnemyRogueList* enemyRogueList;

    EnemyRogueList();
    ~EnemyRogueList();
    EnemyRogueList(const EnemyRogueList&) = delete;
    EnemyRogueList& operator=(const EnemyRogueList&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern EnemyRogueList enemyRogueList;
