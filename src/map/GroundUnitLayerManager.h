// The data manager of the ground unit layers of a scenario's maps: map N's layer
// is the 'LYRG' resource 60000 + N (see LayerResourceManager.h).
#pragma once

#include <cstdint>

#include "GroundUnitLayer.h"
#include "LayerResourceManager.h"

class GroundUnitLayerManager
    : public MapLayerManager<GroundUnitLayer, &GroundUnitLayer::GetGroundUnitLayerResource, 60000>
{
public:
    static constexpr uint32_t ComputeGroundUnitLayerResourceID(uint32_t mapIndex) { return MapLayerID(mapIndex); }

    GroundUnitLayerManager();

    bool ReadGroundUnitLayerResources(MResourceFile* file, ProgressCallback callback)
    {
        return ReadLayerResources(__func__, file, callback);
    }
    bool GroundUnitLayerExists(uint32_t mapIndex) const { return MapLayerExists(mapIndex); }
    // Replaces map N's stored layer by one made from `layer`.
    bool StoreGroundUnitLayer(const GroundUnitLayer* layer, uint32_t mapIndex)
    {
        return StoreMapLayer(__func__, layer, mapIndex);
    }
    // Sets `layer` up from map N's stored layer.
    bool InitializeGroundUnitLayer(GroundUnitLayer* layer, uint32_t mapIndex)
    {
        return InitializeMapLayer(__func__, layer, mapIndex);
    }
};
