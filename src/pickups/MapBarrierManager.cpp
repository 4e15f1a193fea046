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
