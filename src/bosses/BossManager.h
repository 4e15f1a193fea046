// The data manager of boss records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the boss manager is not there yet.
#pragma once

#include <cstdint>

class BossManager
{
public:
    static BossManager* bossManager;

    BossManager();
    ~BossManager();
    BossManager(const BossManager&) = delete;
    BossManager& operator=(const BossManager&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern BossManager bossManager;
