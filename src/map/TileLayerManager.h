// The data manager of the tile layers of a scenario's maps: map N's layer
// is the 'LYRT' resource 40000 + N (see LayerResourceManager.h).
#pragma once

#include <cstdint>

#include "LayerResourceManager.h"

class TileLayer;

class TileLayerManager : public LayerResourceManager
{
public:
    static constexpr uint32_t kFirstID = 40000;
    static constexpr uint32_t kSpriteBase = 40000;

    TileLayerManager();
    ~TileLayerManager();
    TileLayerManager(const TileLayerManager&) = delete;
    TileLayerManager& operator=(const TileLayerManager&) = delete;

    static uint32_t ComputeTileLayerResourceID(uint32_t mapIndex) { return kFirstID + mapIndex; }

    bool ReadTileLayerResources(MResourceFile* file, ProgressCallback callback);
    bool TileLayerExists(uint32_t mapIndex) const;
    // Replaces map N's stored layer by one made from `layer`.
    bool StoreTileLayer(const TileLayer* layer, uint32_t mapIndex);
    // Sets `layer` up from map N's stored layer.
    bool InitializeTileLayer(TileLayer* layer, uint32_t mapIndex);
};
