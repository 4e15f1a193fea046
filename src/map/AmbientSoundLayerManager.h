// The data manager of the ambient sound layers of a scenario's maps: map N's layer
// is the 'LYRS' resource 100000 + N (see LayerResourceManager.h).
#pragma once

#include <cstdint>

#include "AmbientSoundLayer.h"
#include "LayerResourceManager.h"

class AmbientSoundLayerManager
    : public MapLayerManager<AmbientSoundLayer, &AmbientSoundLayer::GetAmbientSoundLayerResource, 100000>
{
public:
    static constexpr uint32_t ComputeAmbientSoundLayerResourceID(uint32_t mapIndex) { return MapLayerID(mapIndex); }

    AmbientSoundLayerManager();

    bool ReadAmbientSoundLayerResources(MResourceFile* file, ProgressCallback callback)
    {
        return ReadLayerResources(__func__, file, callback);
    }
    bool AmbientSoundLayerExists(uint32_t mapIndex) const { return MapLayerExists(mapIndex); }
    // Replaces map N's stored layer by one made from `layer`.
    bool StoreAmbientSoundLayer(const AmbientSoundLayer* layer, uint32_t mapIndex)
    {
        return StoreMapLayer(__func__, layer, mapIndex);
    }
    // Sets `layer` up from map N's stored layer.
    bool InitializeAmbientSoundLayer(AmbientSoundLayer* layer, uint32_t mapIndex)
    {
        return InitializeMapLayer(__func__, layer, mapIndex);
    }
};
