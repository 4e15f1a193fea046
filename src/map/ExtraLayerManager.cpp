#include "ExtraLayerManager.h"

namespace {

constexpr LayerKindDescription kKind{"ExtraLayerManager", "extra", "Extra", FourCharCode("LYRX"), 50000, 100, 50000, 50100, &layer_editing::kExtra};

} // namespace

ExtraLayerManager::ExtraLayerManager() : MapLayerManager(kKind)
{
}
