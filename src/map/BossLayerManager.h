// The data manager of the boss layers of a scenario's maps: map N's layer
// is the 'LYRO' resource 90000 + N (see LayerResourceManager.h).
#pragma once

#include <cstdint>

#include "LayerResourceManager.h"

class BossLayer;

class BossLayerManager : public LayerResourceManager
{
public:
    static constexpr uint32_t kFirstID = 90000;

    BossLayerManager();
    ~BossLayerManager();
    BossLayerManager(const BossLayerManager&) = delete;
    BossLayerManager& operator=(const BossLayerManager&) = delete;

    static uint32_t ComputeBossLayerResourceID(uint32_t mapIndex) { return kFirstID + mapIndex; }

    bool ReadBossLayerResources(MResourceFile* file, ProgressCallback callback);
    bool BossLayerExists(uint32_t mapIndex) const;
    // Replaces map N's stored layer by one made from `layer`.
    bool StoreBossLayer(const BossLayer* layer, uint32_t mapIndex);
    // Sets `layer` up from map N's stored layer.
    bool InitializeBossLayer(BossLayer* layer, uint32_t mapIndex);
};
