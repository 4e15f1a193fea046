#include "BackgroundLayerManager.h"

#include "Logger.h"

BackgroundLayerManager* BackgroundLayerManager::backgroundLayerManager = nullptr;
BackgroundLayerManager backgroundLayerManager;

BackgroundLayerManager::BackgroundLayerManager()
{
    backgroundLayerManager = this;
}

BackgroundLayerManager::~BackgroundLayerManager()
{
    if (backgroundLayerManager == this)
        backgroundLayerManager = nullptr;
}

bool BackgroundLayerManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The background layer manager is not built yet.");
    initialized = 1;
    return true;
}
