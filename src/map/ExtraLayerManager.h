// The data manager of the extra layers of a scenario's maps: map N's layer
// is the 'LYRX' resource 50000 + N (see LayerResourceManager.h).
#pragma once

#include <cstdint>

#include "LayerResourceManager.h"

class ExtraLayer;

class ExtraLayerManager : public LayerResourceManager
{
public:
    static constexpr uint32_t kFirstID = 50000;
    static constexpr uint32_t kSpriteBase = 20000;

    ExtraLayerManager();
    ~ExtraLayerManager();
    ExtraLayerManager(const ExtraLayerManager&) = delete;
    ExtraLayerManager& operator=(const ExtraLayerManager&) = delete;

    static uint32_t ComputeExtraLayerResourceID(uint32_t mapIndex) { return kFirstID + mapIndex; }

    bool ReadExtraLayerResources(MResourceFile* file, ProgressCallback callback);
    bool ExtraLayerExists(uint32_t mapIndex) const;
    // Replaces map N's stored layer by one made from `layer`.
    bool StoreExtraLayer(const ExtraLayer* layer, uint32_t mapIndex);
    // Sets `layer` up from map N's stored layer.
    bool InitializeExtraLayer(ExtraLayer* layer, uint32_t mapIndex);
};
