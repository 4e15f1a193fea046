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

bool MapBarrierLayerManager::ReadMapBarrierLayerResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The map barrier layer manager is not built yet; its records are not read.");
    return false;
}

bool MapBarrierLayerManager::InitializeMapBarrierLayer(uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The map barrier layer manager is not built yet; InitializeMapBarrierLayer does nothing.");
    return false;
}

bool MapBarrierLayerManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The map barrier layer manager is not built yet; it holds no records to delete.");
    return true;
}
