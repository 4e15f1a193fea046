#include "ExtraLayerManager.h"

#include <cstdio>

#include "PlacementLayer.h"

namespace {

constexpr LayerKindDescription kKind{"ExtraLayerManager", "extra", "Extra", FourCharCode("LYRX"), 50000, 100, 50000, 50100, &layer_editing::kExtra};

} // namespace

ExtraLayerManager::ExtraLayerManager() : LayerResourceManager(kKind)
{
}

ExtraLayerManager::~ExtraLayerManager() = default;

bool ExtraLayerManager::ReadExtraLayerResources(MResourceFile* file, ProgressCallback callback)
{
    TRACE_FUNCTION();
    return ReadLayerResources(file, callback);
}

bool ExtraLayerManager::ExtraLayerExists(uint32_t mapIndex) const
{
    return LayerExists(ComputeExtraLayerResourceID(mapIndex));
}

bool ExtraLayerManager::StoreExtraLayer(const ExtraLayer* layer, uint32_t mapIndex)
{
    TRACE_FUNCTION();
    char description[40];
    std::snprintf(description, sizeof description, "Extra layer: Index %u", mapIndex);
    return StoreLayer(layer, ComputeExtraLayerResourceID(mapIndex), description,
                      [](const ExtraLayer& l, uint32_t id, const char* text) { return l.GetExtraLayerResource(id, text); });
}

bool ExtraLayerManager::InitializeExtraLayer(ExtraLayer* layer, uint32_t mapIndex)
{
    TRACE_FUNCTION();
    return InitializeLayer(layer, ComputeExtraLayerResourceID(mapIndex),
                           [](ExtraLayer& l, const MResource* r) { return l.InitializeLayerFromResource(r); });
}
