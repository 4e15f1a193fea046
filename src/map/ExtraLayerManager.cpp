/*
 * Describes the 'LYRX' layers to the shared manager; their records name sprites by number from
 * base 20000.
 */
#include "ExtraLayerManager.h"

namespace {

constexpr uint32_t kFirst = ExtraLayerManager::kFirstID;
constexpr LayerKindDescription kKind{"ExtraLayerManager", "extra", "Extra", FourCharCode("LYRX"),
                                     kFirst, 100, kFirst, kFirst + 100, &layer_editing::kExtra};

} // namespace

ExtraLayerManager::ExtraLayerManager() : MapLayerManager(kKind)
{
}
