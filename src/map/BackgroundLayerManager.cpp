/*
 * Gives the shared layer manager its background kind, whose three layers per map have one resource
 * type and differ by ID range. Each call turns a layer type and a map index into one resource ID
 * and hands it to the inherited members, which do the lookup, storing and setting up.
 */
#include "BackgroundLayerManager.h"

#include <cstdio>

namespace {

// One pass reads the bottom, middle and top layers together.
constexpr LayerKindDescription kKind{"BackgroundLayerManager", "background", "Background", FourCharCode("LYRB"),
                                     10000, 300, 10000, 30300, &layer_editing::kBackground};

} // namespace

BackgroundLayerManager::BackgroundLayerManager() : LayerResourceManager(kKind)
{
}

uint32_t BackgroundLayerManager::ComputeBackgroundLayerResourceID(uint32_t layerType, uint32_t mapIndex)
{
    // Map 3's bottom, middle and top layers get 10003, 20003 and 30003. Map indices must stay
    // below 10000, or a bottom ID would run into the middle range.
    switch (layerType)
    {
    case BackgroundLayer::kMiddleLayer: return 20000 + mapIndex;
    case BackgroundLayer::kTopLayer: return 30000 + mapIndex;
    default: return 10000 + mapIndex;
    }
}

bool BackgroundLayerManager::BackgroundLayerExists(uint32_t layerType, uint32_t mapIndex) const
{
    return LayerExists(ComputeBackgroundLayerResourceID(layerType, mapIndex));
}

bool BackgroundLayerManager::StoreBackgroundLayer(const BackgroundLayer* layer, uint32_t layerType, uint32_t mapIndex)
{
    TRACE_FUNCTION();
    const char* const form = layerType == BackgroundLayer::kBottomLayer   ? "Bottom layer: Index %u"
                             : layerType == BackgroundLayer::kMiddleLayer ? "Middile layer: Index %u"
                             : layerType == BackgroundLayer::kTopLayer    ? "Top layer: Index %u"
                                                                          : "Background: Index level %u";
    // The longest text fits: 24 characters before the number, ten digits and the terminator make
    // 35.
    char description[40];
    std::snprintf(description, sizeof description, form, mapIndex);
    return StoreLayer(layer, ComputeBackgroundLayerResourceID(layerType, mapIndex), description,
                      [](const BackgroundLayer& l, uint32_t id, const char* text) {
                          return l.GetBackgroundLayerResource(id, text);
                      });
}

bool BackgroundLayerManager::InitializeBackgroundLayer(BackgroundLayer* layer, uint32_t layerType, uint32_t mapIndex)
{
    TRACE_FUNCTION();
    // Sprite numbers in the record count from `kSpriteBase`: number 5 stands for sprite 30005.
    return InitializeLayer(layer, ComputeBackgroundLayerResourceID(layerType, mapIndex),
                           [](BackgroundLayer& l, const MResource* r) { return l.InitializeLayerFromResource(r, kSpriteBase); });
}
