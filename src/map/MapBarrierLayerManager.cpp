#include "MapBarrierLayerManager.h"

#include <cstdio>

#include "PlacementLayer.h"

namespace {

constexpr LayerKindDescription kKind{"MapBarrierLayerManager", "map barrier", "Map barrier", FourCharCode("LYRM"), 110000, 100, 110000, 110100, &layer_editing::kMapBarrierLayer};

} // namespace

MapBarrierLayerManager::MapBarrierLayerManager() : LayerResourceManager(kKind)
{
}

MapBarrierLayerManager::~MapBarrierLayerManager() = default;

bool MapBarrierLayerManager::ReadMapBarrierLayerResources(MResourceFile* file, ProgressCallback callback)
{
    TRACE_FUNCTION();
    return ReadLayerResources(file, callback);
}

bool MapBarrierLayerManager::MapBarrierLayerExists(uint32_t mapIndex) const
{
    return LayerExists(ComputeMapBarrierLayerResourceID(mapIndex));
}

bool MapBarrierLayerManager::StoreMapBarrierLayer(const MapBarrierLayer* layer, uint32_t mapIndex)
{
    TRACE_FUNCTION();
    char description[40];
    std::snprintf(description, sizeof description, "Map barrier layer: Index %u", mapIndex);
    return StoreLayer(layer, ComputeMapBarrierLayerResourceID(mapIndex), description,
                      [](const MapBarrierLayer& l, uint32_t id, const char* text) { return l.GetMapBarrierLayerResource(id, text); });
}

bool MapBarrierLayerManager::InitializeMapBarrierLayer(MapBarrierLayer* layer, uint32_t mapIndex)
{
    TRACE_FUNCTION();
    return InitializeLayer(layer, ComputeMapBarrierLayerResourceID(mapIndex),
                           [](MapBarrierLayer& l, const MResource* r) { return l.InitializeLayerFromResource(r); });
}
