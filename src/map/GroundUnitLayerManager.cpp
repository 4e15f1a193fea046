/*
 * Describes the 'LYRG' layers to the shared manager; their 152-byte records each start with a
 * 32-bit 'EGND' resource ID.
 */
#include "GroundUnitLayerManager.h"

namespace {

constexpr uint32_t kFirst = GroundUnitLayerManager::kFirstID;
constexpr LayerKindDescription kKind{"GroundUnitLayerManager", "ground unit", "Ground unit", FourCharCode("LYRG"),
                                     kFirst, 100, kFirst, kFirst + 100, &layer_editing::kGroundUnitLayer};

} // namespace

GroundUnitLayerManager::GroundUnitLayerManager() : MapLayerManager(kKind)
{
}
