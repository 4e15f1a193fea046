#include "AirBarrierLayerManager.h"

#include "Logger.h"

AirBarrierLayerManager* AirBarrierLayerManager::airBarrierLayerManager = nullptr;
AirBarrierLayerManager airBarrierLayerManager;

AirBarrierLayerManager::AirBarrierLayerManager()
{
    airBarrierLayerManager = this;
}

AirBarrierLayerManager::~AirBarrierLayerManager()
{
    if (airBarrierLayerManager == this)
        airBarrierLayerManager = nullptr;
}

bool AirBarrierLayerManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The air barrier layer manager is not built yet.");
    initialized = 1;
    return true;
}
