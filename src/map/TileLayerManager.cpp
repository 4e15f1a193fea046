#include "TileLayerManager.h"

#include <cstdio>

#include "TileLayer.h"

namespace {

constexpr LayerKindDescription kKind{"TileLayerManager", "tile", "Tile", FourCharCode("LYRT"), 40000, 100, 40000, 40100, &layer_editing::kTile};

} // namespace

TileLayerManager::TileLayerManager() : LayerResourceManager(kKind)
{
}

TileLayerManager::~TileLayerManager() = default;

bool TileLayerManager::ReadTileLayerResources(MResourceFile* file, ProgressCallback callback)
{
    TRACE_FUNCTION();
    return ReadLayerResources(file, callback);
}

bool TileLayerManager::TileLayerExists(uint32_t mapIndex) const
{
    return LayerExists(ComputeTileLayerResourceID(mapIndex));
}

bool TileLayerManager::StoreTileLayer(const TileLayer* layer, uint32_t mapIndex)
{
    TRACE_FUNCTION();
    char description[40];
    std::snprintf(description, sizeof description, "Tile layer: Index %u", mapIndex);
    return StoreLayer(layer, ComputeTileLayerResourceID(mapIndex), description,
                      [](const TileLayer& l, uint32_t id, const char* text) { return l.GetTileLayerResource(id, text); });
}

bool TileLayerManager::InitializeTileLayer(TileLayer* layer, uint32_t mapIndex)
{
    TRACE_FUNCTION();
    return InitializeLayer(layer, ComputeTileLayerResourceID(mapIndex),
                           [](TileLayer& l, const MResource* r) { return l.InitializeLayerFromResource(r, kSpriteBase); });
}
