#include "GroundUnitLayerManager.h"

#include <cstdio>

#include "PlacementLayer.h"

namespace {

constexpr LayerKindDescription kKind{"GroundUnitLayerManager", "ground unit", "Ground unit", FourCharCode("LYRG"), 60000, 100, 60000, 60100, &layer_editing::kGroundUnitLayer};

} // namespace

GroundUnitLayerManager::GroundUnitLayerManager() : LayerResourceManager(kKind)
{
}

GroundUnitLayerManager::~GroundUnitLayerManager() = default;

bool GroundUnitLayerManager::ReadGroundUnitLayerResources(MResourceFile* file, ProgressCallback callback)
{
    TRACE_FUNCTION();
    return ReadLayerResources(file, callback);
}

bool GroundUnitLayerManager::GroundUnitLayerExists(uint32_t mapIndex) const
{
    return LayerExists(ComputeGroundUnitLayerResourceID(mapIndex));
}

bool GroundUnitLayerManager::StoreGroundUnitLayer(const GroundUnitLayer* layer, uint32_t mapIndex)
{
    TRACE_FUNCTION();
    char description[40];
    std::snprintf(description, sizeof description, "Ground unit layer: Index %u", mapIndex);
    return StoreLayer(layer, ComputeGroundUnitLayerResourceID(mapIndex), description,
                      [](const GroundUnitLayer& l, uint32_t id, const char* text) { return l.GetGroundUnitLayerResource(id, text); });
}

bool GroundUnitLayerManager::InitializeGroundUnitLayer(GroundUnitLayer* layer, uint32_t mapIndex)
{
    TRACE_FUNCTION();
    return InitializeLayer(layer, ComputeGroundUnitLayerResourceID(mapIndex),
                           [](GroundUnitLayer& l, const MResource* r) { return l.InitializeLayerFromResource(r); });
}
