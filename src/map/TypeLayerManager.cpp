#include "TypeLayerManager.h"

namespace {

constexpr LayerKindDescription kKind{"TypeLayerManager", "type", "Type", FourCharCode("LYRW"), 80000, 100, 80000, 80100, &layer_editing::kTypeLayer};

} // namespace

TypeLayerManager::TypeLayerManager() : MapLayerManager(kKind)
{
}
