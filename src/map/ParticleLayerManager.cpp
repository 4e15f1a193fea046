#include "ParticleLayerManager.h"

#include <cstdio>

#include "PlacementLayer.h"

namespace {

constexpr LayerKindDescription kKind{"ParticleLayerManager", "particle", "Particle", FourCharCode("LYRP"), 90000, 100, 90000, 90100, &layer_editing::kParticleLayer};

} // namespace

ParticleLayerManager::ParticleLayerManager() : LayerResourceManager(kKind)
{
}

ParticleLayerManager::~ParticleLayerManager() = default;

bool ParticleLayerManager::ReadParticleLayerResources(MResourceFile* file, ProgressCallback callback)
{
    TRACE_FUNCTION();
    return ReadLayerResources(file, callback);
}

bool ParticleLayerManager::ParticleLayerExists(uint32_t mapIndex) const
{
    return LayerExists(ComputeParticleLayerResourceID(mapIndex));
}

bool ParticleLayerManager::StoreParticleLayer(const ParticleLayer* layer, uint32_t mapIndex)
{
    TRACE_FUNCTION();
    char description[40];
    std::snprintf(description, sizeof description, "Particle layer: Index %u", mapIndex);
    return StoreLayer(layer, ComputeParticleLayerResourceID(mapIndex), description,
                      [](const ParticleLayer& l, uint32_t id, const char* text) { return l.GetParticleLayerResource(id, text); });
}

bool ParticleLayerManager::InitializeParticleLayer(ParticleLayer* layer, uint32_t mapIndex)
{
    TRACE_FUNCTION();
    return InitializeLayer(layer, ComputeParticleLayerResourceID(mapIndex),
                           [](ParticleLayer& l, const MResource* r) { return l.InitializeLayerFromResource(r); });
}
