#include "MapBarrierManager.h"

#include "Logger.h"

MapBarrierManager* MapBarrierManager::mapBarrierManager = nullptr;
MapBarrierManager mapBarrierManager;

MapBarrierManager::MapBarrierManager()
{
    mapBarrierManager = this;
}

MapBarrierManager::~MapBarrierManager()
{
    if (mapBarrierManager == this)
        mapBarrierManager = nullptr;
}

bool MapBarrierManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The map barrier manager is not built yet.");
    initialized = 1;
    return true;
}

bool MapBarrierManager::ReadMapBarrierResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The map barrier manager is not built yet; its records are not read.");
    return false;
}

bool MapBarrierManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The map barrier manager is not built yet; it holds no records to delete.");
    return true;
}
