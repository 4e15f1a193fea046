// The data manager of the air barrier layers of a scenario's maps: map N's layer
// is the 'LYRR' resource 70000 + N (see LayerResourceManager.h).
#pragma once

#include <cstdint>

#include "AirBarrierLayer.h"
#include "LayerResourceManager.h"

class AirBarrierLayerManager
    : public MapLayerManager<AirBarrierLayer, &AirBarrierLayer::GetAirBarrierLayerResource, 70000>
{
public:
    static constexpr uint32_t ComputeAirBarrierLayerResourceID(uint32_t mapIndex) { return MapLayerID(mapIndex); }

    AirBarrierLayerManager();

    bool ReadAirBarrierLayerResources(MResourceFile* file, ProgressCallback callback)
    {
        return ReadLayerResources(__func__, file, callback);
    }
    bool AirBarrierLayerExists(uint32_t mapIndex) const { return MapLayerExists(mapIndex); }
    // Replaces map N's stored layer by one made from `layer`.
    bool StoreAirBarrierLayer(const AirBarrierLayer* layer, uint32_t mapIndex)
    {
        return StoreMapLayer(__func__, layer, mapIndex);
    }
    // Sets `layer` up from map N's stored layer.
    bool InitializeAirBarrierLayer(AirBarrierLayer* layer, uint32_t mapIndex)
    {
        return InitializeMapLayer(__func__, layer, mapIndex);
    }
};
