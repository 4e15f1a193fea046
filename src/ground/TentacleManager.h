// The data manager of tentacle records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the tentacle manager is not there yet.
#pragma once

#include <cstdint>

class TentacleManager
{
public:
    static TentacleManager* tentacleManager;

    TentacleManager();
    ~TentacleManager();
    TentacleManager(const TentacleManager&) = delete;
    TentacleManager& operator=(const TentacleManager&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern TentacleManager tentacleManager;
