// The data manager of the extra layers of a scenario's maps: map N's layer
// is the 'LYRX' resource 50000 + N (see LayerResourceManager.h).
#pragma once

#include <cstdint>

#include "ExtraLayer.h"
#include "LayerResourceManager.h"

class ExtraLayerManager : public MapLayerManager<ExtraLayer, &ExtraLayer::GetExtraLayerResource, 50000>
{
public:
    static constexpr uint32_t ComputeExtraLayerResourceID(uint32_t mapIndex) { return MapLayerID(mapIndex); }

    ExtraLayerManager();

    bool ReadExtraLayerResources(MResourceFile* file, ProgressCallback callback)
    {
        return ReadLayerResources(__func__, file, callback);
    }
    bool ExtraLayerExists(uint32_t mapIndex) const { return MapLayerExists(mapIndex); }
    // Replaces map N's stored layer by one made from `layer`.
    bool StoreExtraLayer(const ExtraLayer* layer, uint32_t mapIndex)
    {
        return StoreMapLayer(__func__, layer, mapIndex);
    }
    // Sets `layer` up from map N's stored layer.
    bool InitializeExtraLayer(ExtraLayer* layer, uint32_t mapIndex)
    {
        return InitializeMapLayer(__func__, layer, mapIndex);
    }
};
