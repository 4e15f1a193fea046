#include "BossLayerManager.h"

#include <cstdio>

#include "BossLayer.h"

namespace {

constexpr LayerKindDescription kKind{"BossLayerManager", "boss", "Boss", FourCharCode("LYRO"), 90000, 100, 90000, 90100, &layer_editing::kBossLayer};

} // namespace

BossLayerManager::BossLayerManager() : LayerResourceManager(kKind)
{
}

BossLayerManager::~BossLayerManager() = default;

bool BossLayerManager::ReadBossLayerResources(MResourceFile* file, ProgressCallback callback)
{
    TRACE_FUNCTION();
    return ReadLayerResources(file, callback);
}

bool BossLayerManager::BossLayerExists(uint32_t mapIndex) const
{
    return LayerExists(ComputeBossLayerResourceID(mapIndex));
}

bool BossLayerManager::StoreBossLayer(const BossLayer* layer, uint32_t mapIndex)
{
    TRACE_FUNCTION();
    char description[40];
    std::snprintf(description, sizeof description, "Boss layer: Index %u", mapIndex);
    return StoreLayer(layer, ComputeBossLayerResourceID(mapIndex), description,
                      [](const BossLayer& l, uint32_t id, const char* text) { return l.GetBossLayerResource(id, text); });
}

bool BossLayerManager::InitializeBossLayer(BossLayer* layer, uint32_t mapIndex)
{
    TRACE_FUNCTION();
    return InitializeLayer(layer, ComputeBossLayerResourceID(mapIndex),
                           [](BossLayer& l, const MResource* r) { return l.InitializeLayerFromResource(r); });
}
