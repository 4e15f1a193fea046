// The data manager of the type layers of a scenario's maps: map N's layer
// is the 'LYRW' resource 80000 + N (see LayerResourceManager.h).
#pragma once

#include <cstdint>

#include "LayerResourceManager.h"

class TypeLayer;

class TypeLayerManager : public LayerResourceManager
{
public:
    static constexpr uint32_t kFirstID = 80000;

    TypeLayerManager();
    ~TypeLayerManager();
    TypeLayerManager(const TypeLayerManager&) = delete;
    TypeLayerManager& operator=(const TypeLayerManager&) = delete;

    static uint32_t ComputeTypeLayerResourceID(uint32_t mapIndex) { return kFirstID + mapIndex; }

    bool ReadTypeLayerResources(MResourceFile* file, ProgressCallback callback);
    bool TypeLayerExists(uint32_t mapIndex) const;
    // Replaces map N's stored layer by one made from `layer`.
    bool StoreTypeLayer(const TypeLayer* layer, uint32_t mapIndex);
    // Sets `layer` up from map N's stored layer.
    bool InitializeTypeLayer(TypeLayer* layer, uint32_t mapIndex);
};
