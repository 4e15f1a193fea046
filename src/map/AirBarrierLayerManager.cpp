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

bool AirBarrierLayerManager::ReadAirBarrierLayerResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The air barrier layer manager is not built yet; its records are not read.");
    return false;
}

bool AirBarrierLayerManager::InitializeAirBarrierLayer(uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The air barrier layer manager is not built yet; InitializeAirBarrierLayer does nothing.");
    return false;
}

bool AirBarrierLayerManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The air barrier layer manager is not built yet; it holds no records to delete.");
    return true;
}
