#include "GroundUnitLayerManager.h"

namespace {

constexpr LayerKindDescription kKind{"GroundUnitLayerManager", "ground unit", "Ground unit", FourCharCode("LYRG"), 60000, 100, 60000, 60100, &layer_editing::kGroundUnitLayer};

} // namespace

GroundUnitLayerManager::GroundUnitLayerManager() : MapLayerManager(kKind)
{
}
