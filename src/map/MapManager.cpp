#include "MapManager.h"

#include "Logger.h"

MapManager* MapManager::mapManager = nullptr;
MapManager mapManager;

MapManager::MapManager()
{
    mapManager = this;
}

MapManager::~MapManager()
{
    if (mapManager == this)
        mapManager = nullptr;
}

bool MapManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The map manager is not built yet.");
    initialized = 1;
    return true;
}
