#include "TileLayerManager.h"

namespace {

constexpr LayerKindDescription kKind{"TileLayerManager", "tile", "Tile", FourCharCode("LYRT"), 40000, 100, 40000, 40100, &layer_editing::kTile};

} // namespace

TileLayerManager::TileLayerManager() : MapLayerManager(kKind)
{
}
