// The data manager of the ground unit layers of a scenario's maps: map N's layer
// is the 'LYRG' resource 60000 + N (see LayerResourceManager.h).
#pragma once

#include <cstdint>

#include "LayerResourceManager.h"

class GroundUnitLayer;

class GroundUnitLayerManager : public LayerResourceManager
{
public:
    static constexpr uint32_t kFirstID = 60000;

    GroundUnitLayerManager();
    ~GroundUnitLayerManager();
    GroundUnitLayerManager(const GroundUnitLayerManager&) = delete;
    GroundUnitLayerManager& operator=(const GroundUnitLayerManager&) = delete;

    static uint32_t ComputeGroundUnitLayerResourceID(uint32_t mapIndex) { return kFirstID + mapIndex; }

    bool ReadGroundUnitLayerResources(MResourceFile* file, ProgressCallback callback);
    bool GroundUnitLayerExists(uint32_t mapIndex) const;
    // Replaces map N's stored layer by one made from `layer`.
    bool StoreGroundUnitLayer(const GroundUnitLayer* layer, uint32_t mapIndex);
    // Sets `layer` up from map N's stored layer.
    bool InitializeGroundUnitLayer(GroundUnitLayer* layer, uint32_t mapIndex);
};
