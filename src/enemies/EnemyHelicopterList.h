// The pool of enemy helicopters.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the enemy helicopter list is not there yet.
#pragma once

#include <cstdint>

class EnemyHelicopterList
{
public:
    static EnemyHelicopterList* enemyHelicopterList;

    EnemyHelicopterList();
    ~EnemyHelicopterList();
    EnemyHelicopterList(const EnemyHelicopterList&) = delete;
    EnemyHelicopterList& operator=(const EnemyHelicopterList&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern EnemyHelicopterList enemyHelicopterList;
