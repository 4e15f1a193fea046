// The data manager of level records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the game level manager is not there yet.
#pragma once

#include <cstdint>

class GameLevelManager
{
public:
    static GameLevelManager* gameLevelManager;

    GameLevelManager();
    ~GameLevelManager();
    GameLevelManager(const GameLevelManager&) = delete;
    GameLevelManager& operator=(const GameLevelManager&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern GameLevelManager gameLevelManager;
