// The data manager of the ambient sound layers of a scenario's maps: map N's layer
// is the 'LYRS' resource 100000 + N (see LayerResourceManager.h).
#pragma once

#include <cstdint>

#include "LayerResourceManager.h"

class AmbientSoundLayer;

class AmbientSoundLayerManager : public LayerResourceManager
{
public:
    static constexpr uint32_t kFirstID = 100000;

    AmbientSoundLayerManager();
    ~AmbientSoundLayerManager();
    AmbientSoundLayerManager(const AmbientSoundLayerManager&) = delete;
    AmbientSoundLayerManager& operator=(const AmbientSoundLayerManager&) = delete;

    static uint32_t ComputeAmbientSoundLayerResourceID(uint32_t mapIndex) { return kFirstID + mapIndex; }

    bool ReadAmbientSoundLayerResources(MResourceFile* file, ProgressCallback callback);
    bool AmbientSoundLayerExists(uint32_t mapIndex) const;
    // Replaces map N's stored layer by one made from `layer`.
    bool StoreAmbientSoundLayer(const AmbientSoundLayer* layer, uint32_t mapIndex);
    // Sets `layer` up from map N's stored layer.
    bool InitializeAmbientSoundLayer(AmbientSoundLayer* layer, uint32_t mapIndex);
};
