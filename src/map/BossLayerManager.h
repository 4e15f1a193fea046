// The data manager of boss layer records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the boss layer manager is not there yet.
#pragma once

#include <cstdint>

class BossLayerManager
{
public:
    static BossLayerManager* bossLayerManager;

    BossLayerManager();
    ~BossLayerManager();
    BossLayerManager(const BossLayerManager&) = delete;
    BossLayerManager& operator=(const BossLayerManager&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern BossLayerManager bossLayerManager;
