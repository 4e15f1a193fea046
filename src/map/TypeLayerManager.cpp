#include "TypeLayerManager.h"

#include "Logger.h"

TypeLayerManager* TypeLayerManager::typeLayerManager = nullptr;
TypeLayerManager typeLayerManager;

TypeLayerManager::TypeLayerManager()
{
    typeLayerManager = this;
}

TypeLayerManager::~TypeLayerManager()
{
    if (typeLayerManager == this)
        typeLayerManager = nullptr;
}

bool TypeLayerManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The type layer manager is not built yet.");
    initialized = 1;
    return true;
}

bool TypeLayerManager::ReadTypeLayerResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The type layer manager is not built yet; its records are not read.");
    return false;
}

bool TypeLayerManager::InitializeTypeLayer(uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The type layer manager is not built yet; InitializeTypeLayer does nothing.");
    return false;
}

bool TypeLayerManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The type layer manager is not built yet; it holds no records to delete.");
    return true;
}
