// What the three terrain layer fuzz targets share: a record that loads is
// written back in both byte orders, and each written record must load again
// and write back the same bytes.
//
// An input whose first byte is even is the record as it stands. With an odd
// first byte, the next five bytes choose a header that passes the size
// checks (grid size, cell size, record count) and the rest of the input
// follows it, so that the fuzzer reaches the record runs at once.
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
// The record a fuzz input stands for; `type` picks the header form.
inline std::vector<uint8_t> Shape(uint32_t type, const uint8_t* data, size_t size)
{
    if (size < 6 || (data[0] & 1) == 0)
        return std::vector<uint8_t>(data + (size > 0 ? 1 : 0), data + size);
    const bool swap = (data[0] & 2) != 0;
    std::vector<uint8_t> record;
    if (type == TerrainLayerRecord::kTypeLayerType)
    {
        TerrainLayerRecord::TypeHeader header = TerrainLayerRecord::MakeTypeHeader(
            1 + data[1] % 40, 1 + data[2] % 40, 1 + data[3], 1 + data[4]);
        header.cellCount = header.cellCount + data[5] % 8 - 4;
        record.resize(sizeof(header));
        RecordLayout::Write(header, TerrainLayerRecord::kTypeHeaderFields, swap, record.data());
    }
    else
    {
        const TerrainLayerRecord::GridFormat& format = type == TerrainLayerRecord::kBackgroundType
                                                           ? TerrainLayerRecord::kBackgroundFormat
                                                           : TerrainLayerRecord::kTileFormat;
        TerrainLayerRecord::GridHeader header = TerrainLayerRecord::MakeGridHeader(
            format, 4 + data[1] % 29, 4 + data[2] % 29, 16 + data[3], 16 + data[4]);
        header.recordCount = data[5];
        record.resize(sizeof(header));
        RecordLayout::Write(header, TerrainLayerRecord::kGridHeaderFields, swap, record.data());
    }
    record.insert(record.end(), data + 6, data + size);
    return record;
}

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
