/*
 * Gives the shared layer manager code the map barrier kind's values, kept in a static constant
 * because the base holds a reference to it.
 */
#include "MapBarrierLayerManager.h"

namespace {

constexpr uint32_t kFirst = MapBarrierLayerManager::kFirstID;
constexpr LayerKindDescription kKind{"MapBarrierLayerManager", "map barrier", "Map barrier", FourCharCode("LYRM"),
                                     kFirst, 100, kFirst, kFirst + 100, &layer_editing::kMapBarrierLayer};

} // namespace

MapBarrierLayerManager::MapBarrierLayerManager() : MapLayerManager(kKind)
{
}
