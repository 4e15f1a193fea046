#include "PlayerAircraftManager.h"

#include "Logger.h"

PlayerAircraftManager* PlayerAircraftManager::playerAircraftManager = nullptr;
PlayerAircraftManager playerAircraftManager;

PlayerAircraftManager::PlayerAircraftManager()
{
    playerAircraftManager = this;
}

PlayerAircraftManager::~PlayerAircraftManager()
{
    if (playerAircraftManager == this)
        playerAircraftManager = nullptr;
}

bool PlayerAircraftManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The player aircraft manager is not built yet.");
    initialized = 1;
    return true;
}
