#include "AirBarrierLayerManager.h"

namespace {

constexpr LayerKindDescription kKind{"AirBarrierLayerManager", "air barrier", "Air barrier", FourCharCode("LYRR"), 70000, 100, 70000, 70100, &layer_editing::kAirBarrierLayer};

} // namespace

AirBarrierLayerManager::AirBarrierLayerManager() : MapLayerManager(kKind)
{
}
