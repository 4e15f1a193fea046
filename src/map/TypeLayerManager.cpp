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
