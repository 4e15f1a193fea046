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
