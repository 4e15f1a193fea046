// The data manager of the background meshes of a scenario's maps: map N's
// bottom, middle and top layers are the 'LYRB' resources 10000 + N,
// 20000 + N and 30000 + N (see LayerResourceManager.h). Any layer type
// other than middle and top counts as the bottom layer.
#pragma once

#include <cstdint>

#include "BackgroundLayer.h"
#include "LayerResourceManager.h"

class BackgroundLayerManager : public LayerResourceManager
{
public:
    static constexpr uint32_t kFirstID = 10000;
    static constexpr uint32_t kSpriteBase = 30000;

    BackgroundLayerManager();

    static uint32_t ComputeBackgroundLayerResourceID(uint32_t layerType, uint32_t mapIndex);

    bool ReadBackgroundLayerResources(MResourceFile* file, ProgressCallback callback)
    {
        return ReadLayerResources(__func__, file, callback);
    }
    bool BackgroundLayerExists(uint32_t layerType, uint32_t mapIndex) const;
    bool StoreBackgroundLayer(const BackgroundLayer* layer, uint32_t layerType, uint32_t mapIndex);
    bool InitializeBackgroundLayer(BackgroundLayer* layer, uint32_t layerType, uint32_t mapIndex);
};
