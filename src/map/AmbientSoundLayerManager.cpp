#include "AmbientSoundLayerManager.h"

#include <cstdio>

#include "PlacementLayer.h"

namespace {

constexpr LayerKindDescription kKind{"AmbientSoundLayerManager", "ambient sound", "Ambient sound", FourCharCode("LYRS"), 100000, 100, 100000, 100100, &layer_editing::kAmbientSoundLayer};

} // namespace

AmbientSoundLayerManager::AmbientSoundLayerManager() : LayerResourceManager(kKind)
{
}

AmbientSoundLayerManager::~AmbientSoundLayerManager() = default;

bool AmbientSoundLayerManager::ReadAmbientSoundLayerResources(MResourceFile* file, ProgressCallback callback)
{
    TRACE_FUNCTION();
    return ReadLayerResources(file, callback);
}

bool AmbientSoundLayerManager::AmbientSoundLayerExists(uint32_t mapIndex) const
{
    return LayerExists(ComputeAmbientSoundLayerResourceID(mapIndex));
}

bool AmbientSoundLayerManager::StoreAmbientSoundLayer(const AmbientSoundLayer* layer, uint32_t mapIndex)
{
    TRACE_FUNCTION();
    char description[40];
    std::snprintf(description, sizeof description, "Ambient sound layer: Index %u", mapIndex);
    return StoreLayer(layer, ComputeAmbientSoundLayerResourceID(mapIndex), description,
                      [](const AmbientSoundLayer& l, uint32_t id, const char* text) { return l.GetAmbientSoundLayerResource(id, text); });
}

bool AmbientSoundLayerManager::InitializeAmbientSoundLayer(AmbientSoundLayer* layer, uint32_t mapIndex)
{
    TRACE_FUNCTION();
    return InitializeLayer(layer, ComputeAmbientSoundLayerResourceID(mapIndex),
                           [](AmbientSoundLayer& l, const MResource* r) { return l.InitializeLayerFromResource(r); });
}
