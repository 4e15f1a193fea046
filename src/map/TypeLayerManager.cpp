#include "TypeLayerManager.h"

#include <cstdio>

#include "TypeLayer.h"

namespace {

constexpr LayerKindDescription kKind{"TypeLayerManager", "type", "Type", FourCharCode("LYRW"), 80000, 100, 80000, 80100, &layer_editing::kTypeLayer};

} // namespace

TypeLayerManager::TypeLayerManager() : LayerResourceManager(kKind)
{
}

TypeLayerManager::~TypeLayerManager() = default;

bool TypeLayerManager::ReadTypeLayerResources(MResourceFile* file, ProgressCallback callback)
{
    TRACE_FUNCTION();
    return ReadLayerResources(file, callback);
}

bool TypeLayerManager::TypeLayerExists(uint32_t mapIndex) const
{
    return LayerExists(ComputeTypeLayerResourceID(mapIndex));
}

bool TypeLayerManager::StoreTypeLayer(const TypeLayer* layer, uint32_t mapIndex)
{
    TRACE_FUNCTION();
    char description[40];
    std::snprintf(description, sizeof description, "Type layer: Index %u", mapIndex);
    return StoreLayer(layer, ComputeTypeLayerResourceID(mapIndex), description,
                      [](const TypeLayer& l, uint32_t id, const char* text) { return l.GetTypeLayerResource(id, text); });
}

bool TypeLayerManager::InitializeTypeLayer(TypeLayer* layer, uint32_t mapIndex)
{
    TRACE_FUNCTION();
    return InitializeLayer(layer, ComputeTypeLayerResourceID(mapIndex),
                           [](TypeLayer& l, const MResource* r) { return l.InitializeLayerFromResource(r); });
}
