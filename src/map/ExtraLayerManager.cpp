#include "ExtraLayerManager.h"

#include "Logger.h"

ExtraLayerManager* ExtraLayerManager::extraLayerManager = nullptr;
ExtraLayerManager extraLayerManager;

ExtraLayerManager::ExtraLayerManager()
{
    extraLayerManager = this;
}

ExtraLayerManager::~ExtraLayerManager()
{
    if (extraLayerManager == this)
        extraLayerManager = nullptr;
}

bool ExtraLayerManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The extra layer manager is not built yet.");
    initialized = 1;
    return true;
}
