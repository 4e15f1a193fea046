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

bool GameLevelManager::ReadGameLevelResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The game level manager is not built yet; its records are not read.");
    return false;
}

bool GameLevelManager::DeleteResource(uint32_t, bool)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The game level manager is not built yet; it holds no records to delete.");
    return true;
}
