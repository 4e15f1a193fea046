#include "AmbientSoundLayerManager.h"

namespace {

constexpr LayerKindDescription kKind{"AmbientSoundLayerManager", "ambient sound", "Ambient sound", FourCharCode("LYRS"), 100000, 100, 100000, 100100, &layer_editing::kAmbientSoundLayer};

} // namespace

AmbientSoundLayerManager::AmbientSoundLayerManager() : MapLayerManager(kKind)
{
}
