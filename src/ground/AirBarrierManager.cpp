#include "AirBarrierManager.h"

#include "Logger.h"

AirBarrierManager* AirBarrierManager::airBarrierManager = nullptr;
AirBarrierManager airBarrierManager;

AirBarrierManager::AirBarrierManager()
{
    airBarrierManager = this;
}

AirBarrierManager::~AirBarrierManager()
{
    if (airBarrierManager == this)
        airBarrierManager = nullptr;
}

bool AirBarrierManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The air barrier manager is not built yet.");
    initialized = 1;
    return true;
}

bool AirBarrierManager::ReadAirBarrierResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The air barrier manager is not built yet; its records are not read.");
    return false;
}

bool AirBarrierManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The air barrier manager is not built yet; it holds no records to delete.");
    return true;
}
