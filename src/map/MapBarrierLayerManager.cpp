#include "MapBarrierLayerManager.h"

#include "Logger.h"

MapBarrierLayerManager* MapBarrierLayerManager::mapBarrierLayerManager = nullptr;
MapBarrierLayerManager mapBarrierLayerManager;

MapBarrierLayerManager::MapBarrierLayerManager()
{
    mapBarrierLayerManager = this;
}

MapBarrierLayerManager::~MapBarrierLayerManager()
{
    if (mapBarrierLayerManager == this)
        mapBarrierLayerManager = nullptr;
}

bool MapBarrierLayerManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The map barrier layer manager is not built yet.");
    initialized = 1;
    return true;
}
