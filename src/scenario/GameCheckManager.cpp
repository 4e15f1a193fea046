#include "GameCheckManager.h"

#include "Logger.h"

GameCheckManager* GameCheckManager::gameCheckManager = nullptr;
GameCheckManager gameCheckManager;

GameCheckManager::GameCheckManager()
{
    gameCheckManager = this;
}

GameCheckManager::~GameCheckManager()
{
    if (gameCheckManager == this)
        gameCheckManager = nullptr;
}

bool GameCheckManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The game check manager is not built yet.");
    initialized = 1;
    return true;
}
