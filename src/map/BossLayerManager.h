// The data manager of the boss layers of a scenario's maps: map N's layer
// is the 'LYRO' resource 90000 + N (see LayerResourceManager.h).
#pragma once

#include <cstdint>

#include "BossLayer.h"
#include "LayerResourceManager.h"

class BossLayerManager : public MapLayerManager<BossLayer, &BossLayer::GetBossLayerResource, 90000>
{
public:
    static constexpr uint32_t ComputeBossLayerResourceID(uint32_t mapIndex) { return MapLayerID(mapIndex); }

    BossLayerManager();

    bool ReadBossLayerResources(MResourceFile* file, ProgressCallback callback)
    {
        return ReadLayerResources(__func__, file, callback);
    }
    bool BossLayerExists(uint32_t mapIndex) const { return MapLayerExists(mapIndex); }
    // Replaces map N's stored layer by one made from `layer`.
    bool StoreBossLayer(const BossLayer* layer, uint32_t mapIndex)
    {
        return StoreMapLayer(__func__, layer, mapIndex);
    }
    // Sets `layer` up from map N's stored layer.
    bool InitializeBossLayer(BossLayer* layer, uint32_t mapIndex)
    {
        return InitializeMapLayer(__func__, layer, mapIndex);
    }
};
