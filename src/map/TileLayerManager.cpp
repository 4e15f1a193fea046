/*
 * Gives the shared MapLayerManager base its constant description of tile layers: names, 'LYRT'
 * type and ID numbers.
 */
#include "TileLayerManager.h"

namespace {

constexpr uint32_t kFirst = TileLayerManager::kFirstID;
constexpr LayerKindDescription kKind{"TileLayerManager", "tile", "Tile", FourCharCode("LYRT"),
                                     kFirst, 100, kFirst, kFirst + 100, &layer_editing::kTile};

} // namespace

TileLayerManager::TileLayerManager() : MapLayerManager(kKind)
{
}
