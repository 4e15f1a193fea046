#include "CarrierManager.h"

#include "Logger.h"

CarrierManager* CarrierManager::carrierManager = nullptr;
CarrierManager carrierManager;

CarrierManager::CarrierManager()
{
    carrierManager = this;
}

CarrierManager::~CarrierManager()
{
    if (carrierManager == this)
        carrierManager = nullptr;
}

bool CarrierManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The carrier manager is not built yet.");
    initialized = 1;
    return true;
}

bool CarrierManager::ReadCarrierResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The carrier manager is not built yet; its records are not read.");
    return false;
}

bool CarrierManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The carrier manager is not built yet; it holds no records to delete.");
    return true;
}

bool CarrierManager::GetResourceIndex(uint32_t, uint32_t*) const
{
    return false;
}
