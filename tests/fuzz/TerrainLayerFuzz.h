// What the three terrain layer fuzz targets share: a record that loads is
// written back in both byte orders, and each written record must load again
// and write back the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "BackgroundLayer.h"
#include "MResource.h"
#include "TerrainLayerRecord.h"
#include "TileLayer.h"
#include "TypeLayer.h"

namespace terrain_fuzz {

inline std::vector<uint8_t> BytesOf(const MResource* resource)
{
    std::vector<uint8_t> bytes;
    if (resource != nullptr)
        bytes.assign(resource->GetResourceDataPointer(), resource->GetResourceDataPointer() + resource->GetResourceLength());
    delete resource;
    return bytes;
}

inline MResource Make(uint32_t type, const std::vector<uint8_t>& bytes)
{
    MResource resource;
    const uint8_t none = 0;
    resource.CreateResource(type, 1, "Fuzz", static_cast<uint32_t>(bytes.size()), bytes.empty() ? &none : bytes.data());
    return resource;
}

// Loads `bytes` into a fresh layer and writes it in `order`; empty when it does not load.
template <class Layer, class Load, class Store>
std::vector<uint8_t> Cycle(uint32_t type, const std::vector<uint8_t>& bytes, int order, Load load, Store store)
{
    Layer layer;
    MResource resource = Make(type, bytes);
    if (!load(layer, &resource))
        return {};
    return BytesOf(store(layer, order));
}

template <class Layer, class Load, class Store>
void Check(uint32_t type, const std::vector<uint8_t>& input, Load load, Store store)
{
    for (int order : {0, 1})
    {
        const std::vector<uint8_t> written = Cycle<Layer>(type, input, order, load, store);
        if (written.empty())
            return;
        if (Cycle<Layer>(type, written, order, load, store) != written)
            __builtin_trap();
    }
}

} // namespace terrain_fuzz
