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

bool ExtraLayerManager::ReadExtraLayerResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The extra layer manager is not built yet; its records are not read.");
    return false;
}

bool ExtraLayerManager::InitializeExtraLayer(uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The extra layer manager is not built yet; InitializeExtraLayer does nothing.");
    return false;
}

bool ExtraLayerManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The extra layer manager is not built yet; it holds no records to delete.");
    return true;
}
