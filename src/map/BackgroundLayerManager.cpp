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

bool BackgroundLayerManager::ReadBackgroundLayerResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The background layer manager is not built yet; its records are not read.");
    return false;
}

bool BackgroundLayerManager::InitializeBackgroundLayer(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The background layer manager is not built yet; InitializeBackgroundLayer does nothing.");
    return false;
}

bool BackgroundLayerManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The background layer manager is not built yet; it holds no records to delete.");
    return true;
}
