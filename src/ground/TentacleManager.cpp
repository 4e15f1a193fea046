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

bool TentacleManager::ReadTentacleResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The tentacle manager is not built yet; its records are not read.");
    return false;
}

bool TentacleManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The tentacle manager is not built yet; it holds no records to delete.");
    return true;
}
