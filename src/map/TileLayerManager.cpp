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

bool TileLayerManager::ReadTileLayerResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The tile layer manager is not built yet; its records are not read.");
    return false;
}

bool TileLayerManager::InitializeTileLayer(uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The tile layer manager is not built yet; InitializeTileLayer does nothing.");
    return false;
}

bool TileLayerManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The tile layer manager is not built yet; it holds no records to delete.");
    return true;
}
