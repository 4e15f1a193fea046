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

bool PlayerAircraftManager::ReadPlayerAircraftResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The player aircraft manager is not built yet; its records are not read.");
    return false;
}

bool PlayerAircraftManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The player aircraft manager is not built yet; it holds no records to delete.");
    return true;
}
