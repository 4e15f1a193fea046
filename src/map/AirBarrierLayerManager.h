// The data manager of the air barrier layers of a scenario's maps: map N's layer
// is the 'LYRR' resource 70000 + N (see LayerResourceManager.h).
#pragma once

#include <cstdint>

#include "LayerResourceManager.h"

class AirBarrierLayer;

class AirBarrierLayerManager : public LayerResourceManager
{
public:
    static constexpr uint32_t kFirstID = 70000;

    AirBarrierLayerManager();
    ~AirBarrierLayerManager();
    AirBarrierLayerManager(const AirBarrierLayerManager&) = delete;
    AirBarrierLayerManager& operator=(const AirBarrierLayerManager&) = delete;

    static uint32_t ComputeAirBarrierLayerResourceID(uint32_t mapIndex) { return kFirstID + mapIndex; }

    bool ReadAirBarrierLayerResources(MResourceFile* file, ProgressCallback callback);
    bool AirBarrierLayerExists(uint32_t mapIndex) const;
    // Replaces map N's stored layer by one made from `layer`.
    bool StoreAirBarrierLayer(const AirBarrierLayer* layer, uint32_t mapIndex);
    // Sets `layer` up from map N's stored layer.
    bool InitializeAirBarrierLayer(AirBarrierLayer* layer, uint32_t mapIndex);
};
