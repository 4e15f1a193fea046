#include "MapBarrierLayerManager.h"

namespace {

constexpr LayerKindDescription kKind{"MapBarrierLayerManager", "map barrier", "Map barrier", FourCharCode("LYRM"), 110000, 100, 110000, 110100, &layer_editing::kMapBarrierLayer};

} // namespace

MapBarrierLayerManager::MapBarrierLayerManager() : MapLayerManager(kKind)
{
}
