// The pool of enemy aircraft.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the enemy aircraft list is not there yet.
#pragma once

#include <cstdint>

class EnemyAircraftList
{
public:
    static EnemyAircraftList* enemyAircraftList;

    EnemyAircraftList();
    ~EnemyAircraftList();
    EnemyAircraftList(const EnemyAircraftList&) = delete;
    EnemyAircraftList& operator=(const EnemyAircraftList&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern EnemyAircraftList enemyAircraftList;
