#include "TileLayerManager.h"

#include "Logger.h"

TileLayerManager* TileLayerManager::tileLayerManager = nullptr;
TileLayerManager tileLayerManager;

TileLayerManager::TileLayerManager()
{
    tileLayerManager = this;
}

TileLayerManager::~TileLayerManager()
{
    if (tileLayerManager == this)
        tileLayerManager = nullptr;
}

bool TileLayerManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The tile layer manager is not built yet.");
    initialized = 1;
    return true;
}
