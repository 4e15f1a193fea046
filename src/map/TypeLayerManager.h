// The data manager of the type layers of a scenario's maps: map N's layer
// is the 'LYRW' resource 80000 + N (see LayerResourceManager.h).
#pragma once

#include <cstdint>

#include "LayerResourceManager.h"
#include "TypeLayer.h"

class TypeLayerManager : public MapLayerManager<TypeLayer, &TypeLayer::GetTypeLayerResource, 80000>
{
public:
    static constexpr uint32_t ComputeTypeLayerResourceID(uint32_t mapIndex) { return MapLayerID(mapIndex); }

    TypeLayerManager();

    bool ReadTypeLayerResources(MResourceFile* file, ProgressCallback callback)
    {
        return ReadLayerResources(__func__, file, callback);
    }
    bool TypeLayerExists(uint32_t mapIndex) const { return MapLayerExists(mapIndex); }
    // Replaces map N's stored layer by one made from `layer`.
    bool StoreTypeLayer(const TypeLayer* layer, uint32_t mapIndex)
    {
        return StoreMapLayer(__func__, layer, mapIndex);
    }
    // Sets `layer` up from map N's stored layer.
    bool InitializeTypeLayer(TypeLayer* layer, uint32_t mapIndex)
    {
        return InitializeMapLayer(__func__, layer, mapIndex);
    }
};
