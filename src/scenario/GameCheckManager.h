// The scenario check record.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the game check manager is not there yet.
#pragma once

#include <cstdint>

class GameCheckManager
{
public:
    static GameCheckManager* gameCheckManager;

    GameCheckManager();
    ~GameCheckManager();
    GameCheckManager(const GameCheckManager&) = delete;
    GameCheckManager& operator=(const GameCheckManager&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern GameCheckManager gameCheckManager;
