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

bool MapManager::ReadMapResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The map manager is not built yet; its records are not read.");
    return false;
}

bool MapManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The map manager is not built yet; it holds no records to delete.");
    return true;
}

bool MapManager::GetResourceIndex(uint32_t, uint32_t*) const
{
    return false;
}
