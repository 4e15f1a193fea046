/*
 * Binds the shared map layer manager to the particle layers: 'LYRP' resources counted from 90000,
 * described by one constant.
 */
#include "ParticleLayerManager.h"

namespace {

constexpr uint32_t kFirst = ParticleLayerManager::kFirstID;
constexpr LayerKindDescription kKind{"ParticleLayerManager", "particle", "Particle", FourCharCode("LYRP"),
                                     kFirst, 100, kFirst, kFirst + 100, &layer_editing::kParticleLayer};

} // namespace

ParticleLayerManager::ParticleLayerManager() : MapLayerManager(kKind)
{
}
