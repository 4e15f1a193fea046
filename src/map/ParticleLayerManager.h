// The data manager of the particle layers of a scenario's maps: map N's layer
// is the 'LYRP' resource 90000 + N (see LayerResourceManager.h).
#pragma once

#include <cstdint>

#include "LayerResourceManager.h"

class ParticleLayer;

class ParticleLayerManager : public LayerResourceManager
{
public:
    static constexpr uint32_t kFirstID = 90000;

    ParticleLayerManager();
    ~ParticleLayerManager();
    ParticleLayerManager(const ParticleLayerManager&) = delete;
    ParticleLayerManager& operator=(const ParticleLayerManager&) = delete;

    static uint32_t ComputeParticleLayerResourceID(uint32_t mapIndex) { return kFirstID + mapIndex; }

    bool ReadParticleLayerResources(MResourceFile* file, ProgressCallback callback);
    bool ParticleLayerExists(uint32_t mapIndex) const;
    // Replaces map N's stored layer by one made from `layer`.
    bool StoreParticleLayer(const ParticleLayer* layer, uint32_t mapIndex);
    // Sets `layer` up from map N's stored layer.
    bool InitializeParticleLayer(ParticleLayer* layer, uint32_t mapIndex);
};
