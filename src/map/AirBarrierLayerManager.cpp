#include "AirBarrierLayerManager.h"

#include <cstdio>

#include "PlacementLayer.h"

namespace {

constexpr LayerKindDescription kKind{"AirBarrierLayerManager", "air barrier", "Air barrier", FourCharCode("LYRR"), 70000, 100, 70000, 70100, &layer_editing::kAirBarrierLayer};

} // namespace

AirBarrierLayerManager::AirBarrierLayerManager() : LayerResourceManager(kKind)
{
}

AirBarrierLayerManager::~AirBarrierLayerManager() = default;

bool AirBarrierLayerManager::ReadAirBarrierLayerResources(MResourceFile* file, ProgressCallback callback)
{
    TRACE_FUNCTION();
    return ReadLayerResources(file, callback);
}

bool AirBarrierLayerManager::AirBarrierLayerExists(uint32_t mapIndex) const
{
    return LayerExists(ComputeAirBarrierLayerResourceID(mapIndex));
}

bool AirBarrierLayerManager::StoreAirBarrierLayer(const AirBarrierLayer* layer, uint32_t mapIndex)
{
    TRACE_FUNCTION();
    char description[40];
    std::snprintf(description, sizeof description, "Air barrier layer: Index %u", mapIndex);
    return StoreLayer(layer, ComputeAirBarrierLayerResourceID(mapIndex), description,
                      [](const AirBarrierLayer& l, uint32_t id, const char* text) { return l.GetAirBarrierLayerResource(id, text); });
}

bool AirBarrierLayerManager::InitializeAirBarrierLayer(AirBarrierLayer* layer, uint32_t mapIndex)
{
    TRACE_FUNCTION();
    return InitializeLayer(layer, ComputeAirBarrierLayerResourceID(mapIndex),
                           [](AirBarrierLayer& l, const MResource* r) { return l.InitializeLayerFromResource(r); });
}
