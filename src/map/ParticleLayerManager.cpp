#include "ParticleLayerManager.h"

namespace {

constexpr LayerKindDescription kKind{"ParticleLayerManager", "particle", "Particle", FourCharCode("LYRP"), 90000, 100, 90000, 90100, &layer_editing::kParticleLayer};

} // namespace

ParticleLayerManager::ParticleLayerManager() : MapLayerManager(kKind)
{
}
