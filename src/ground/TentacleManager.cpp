#include "TentacleManager.h"

#include "Logger.h"

TentacleManager* TentacleManager::tentacleManager = nullptr;
TentacleManager tentacleManager;

TentacleManager::TentacleManager()
{
    tentacleManager = this;
}

TentacleManager::~TentacleManager()
{
    if (tentacleManager == this)
        tentacleManager = nullptr;
}

bool TentacleManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The tentacle manager is not built yet.");
    initialized = 1;
    return true;
}
