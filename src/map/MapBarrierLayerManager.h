// The data manager of the map barrier layers of a scenario's maps: map N's layer
// is the 'LYRM' resource 110000 + N (see LayerResourceManager.h).
#pragma once

#include <cstdint>

#include "LayerResourceManager.h"
#include "MapBarrierLayer.h"

class MapBarrierLayerManager
    : public MapLayerManager<MapBarrierLayer, &MapBarrierLayer::GetMapBarrierLayerResource, 110000>
{
public:
    static constexpr uint32_t ComputeMapBarrierLayerResourceID(uint32_t mapIndex) { return MapLayerID(mapIndex); }

    MapBarrierLayerManager();

    bool ReadMapBarrierLayerResources(MResourceFile* file, ProgressCallback callback)
    {
        return ReadLayerResources(__func__, file, callback);
    }
    bool MapBarrierLayerExists(uint32_t mapIndex) const { return MapLayerExists(mapIndex); }
    // Replaces map N's stored layer by one made from `layer`.
    bool StoreMapBarrierLayer(const MapBarrierLayer* layer, uint32_t mapIndex)
    {
        return StoreMapLayer(__func__, layer, mapIndex);
    }
    // Sets `layer` up from map N's stored layer.
    bool InitializeMapBarrierLayer(MapBarrierLayer* layer, uint32_t mapIndex)
    {
        return InitializeMapLayer(__func__, layer, mapIndex);
    }
};
