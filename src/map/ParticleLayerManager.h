// The data manager of the particle layers of a scenario's maps: map N's layer
// is the 'LYRP' resource 90000 + N (see LayerResourceManager.h).
#pragma once

#include <cstdint>

#include "LayerResourceManager.h"
#include "ParticleLayer.h"

class ParticleLayerManager : public MapLayerManager<ParticleLayer, &ParticleLayer::GetParticleLayerResource, 90000>
{
public:
    static constexpr uint32_t ComputeParticleLayerResourceID(uint32_t mapIndex) { return MapLayerID(mapIndex); }

    ParticleLayerManager();

    bool ReadParticleLayerResources(MResourceFile* file, ProgressCallback callback)
    {
        return ReadLayerResources(__func__, file, callback);
    }
    bool ParticleLayerExists(uint32_t mapIndex) const { return MapLayerExists(mapIndex); }
    // Replaces map N's stored layer by one made from `layer`.
    bool StoreParticleLayer(const ParticleLayer* layer, uint32_t mapIndex)
    {
        return StoreMapLayer(__func__, layer, mapIndex);
    }
    // Sets `layer` up from map N's stored layer.
    bool InitializeParticleLayer(ParticleLayer* layer, uint32_t mapIndex)
    {
        return InitializeMapLayer(__func__, layer, mapIndex);
    }
};
