// The data manager of the tile layers of a scenario's maps: map N's layer
// is the 'LYRT' resource 40000 + N (see LayerResourceManager.h).
#pragma once

#include <cstdint>

#include "LayerResourceManager.h"
#include "TileLayer.h"

class TileLayerManager : public MapLayerManager<TileLayer, &TileLayer::GetTileLayerResource, 40000>
{
public:
    static constexpr uint32_t ComputeTileLayerResourceID(uint32_t mapIndex) { return MapLayerID(mapIndex); }
    static constexpr uint32_t kSpriteBase = 40000;

    TileLayerManager();

    bool ReadTileLayerResources(MResourceFile* file, ProgressCallback callback)
    {
        return ReadLayerResources(__func__, file, callback);
    }
    bool TileLayerExists(uint32_t mapIndex) const { return MapLayerExists(mapIndex); }
    // Replaces map N's stored layer by one made from `layer`.
    bool StoreTileLayer(const TileLayer* layer, uint32_t mapIndex)
    {
        return StoreMapLayer(__func__, layer, mapIndex);
    }
    // Sets `layer` up from map N's stored layer.
    bool InitializeTileLayer(TileLayer* layer, uint32_t mapIndex)
    {
        return InitializeMapLayer(__func__, layer, mapIndex, kSpriteBase);
    }
};
