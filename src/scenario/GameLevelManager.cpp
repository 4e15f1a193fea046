#include "GameLevelManager.h"

#include "Logger.h"

GameLevelManager* GameLevelManager::gameLevelManager = nullptr;
GameLevelManager gameLevelManager;

GameLevelManager::GameLevelManager()
{
    gameLevelManager = this;
}

GameLevelManager::~GameLevelManager()
{
    if (gameLevelManager == this)
        gameLevelManager = nullptr;
}

bool GameLevelManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The game level manager is not built yet.");
    initialized = 1;
    return true;
}
