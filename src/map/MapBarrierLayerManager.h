// The data manager of the map barrier layers of a scenario's maps: map N's layer
// is the 'LYRM' resource 110000 + N (see LayerResourceManager.h).
#pragma once

#include <cstdint>

#include "LayerResourceManager.h"

class MapBarrierLayer;

class MapBarrierLayerManager : public LayerResourceManager
{
public:
    static constexpr uint32_t kFirstID = 110000;

    MapBarrierLayerManager();
    ~MapBarrierLayerManager();
    MapBarrierLayerManager(const MapBarrierLayerManager&) = delete;
    MapBarrierLayerManager& operator=(const MapBarrierLayerManager&) = delete;

    static uint32_t ComputeMapBarrierLayerResourceID(uint32_t mapIndex) { return kFirstID + mapIndex; }

    bool ReadMapBarrierLayerResources(MResourceFile* file, ProgressCallback callback);
    bool MapBarrierLayerExists(uint32_t mapIndex) const;
    // Replaces map N's stored layer by one made from `layer`.
    bool StoreMapBarrierLayer(const MapBarrierLayer* layer, uint32_t mapIndex);
    // Sets `layer` up from map N's stored layer.
    bool InitializeMapBarrierLayer(MapBarrierLayer* layer, uint32_t mapIndex);
};
