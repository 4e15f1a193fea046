// The data manager of snake boss records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the snake boss manager is not there yet.
#pragma once

#include <cstdint>

class SnakeBossManager
{
public:
    static SnakeBossManager* snakeBossManager;

    SnakeBossManager();
    ~SnakeBossManager();
    SnakeBossManager(const SnakeBossManager&) = delete;
    SnakeBossManager& operator=(const SnakeBossManager&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern SnakeBossManager snakeBossManager;
