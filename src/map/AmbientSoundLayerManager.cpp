/*
 * Hands the shared MapLayerManager a constant description of the 'LYRS' layers; reading, storing
 * and setting up run in that base class.
 */
#include "AmbientSoundLayerManager.h"

namespace {

constexpr uint32_t kFirst = AmbientSoundLayerManager::kFirstID;
constexpr LayerKindDescription kKind{"AmbientSoundLayerManager", "ambient sound", "Ambient sound", FourCharCode("LYRS"),
                                     kFirst, 100, kFirst, kFirst + 100, &layer_editing::kAmbientSoundLayer};

} // namespace

AmbientSoundLayerManager::AmbientSoundLayerManager() : MapLayerManager(kKind)
{
}
