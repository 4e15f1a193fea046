/*
 * Gives the shared MapLayerManager base its constant description of type layers: names, 'LYRW'
 * type and ID numbers.
 */
#include "TypeLayerManager.h"

namespace {

constexpr uint32_t kFirst = TypeLayerManager::kFirstID;
constexpr LayerKindDescription kKind{"TypeLayerManager", "type", "Type", FourCharCode("LYRW"),
                                     kFirst, 100, kFirst, kFirst + 100, &layer_editing::kTypeLayer};

} // namespace

TypeLayerManager::TypeLayerManager() : MapLayerManager(kKind)
{
}
