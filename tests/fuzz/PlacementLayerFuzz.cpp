// The placement layer records still held empty ('LYRR', 'LYRM'; the point
// layers have PointLayerFuzz, the boss layer BossLayerFuzz, the ground unit
// layer GroundUnitFuzz) on any bytes: a record the layer accepts is written back in
// both byte orders, and what it writes must be accepted again. Nothing may
// crash, leak or read out of bounds.
//
// Input: byte 0 chooses the byte order of the record (bit 0, as FuzzSupport.h)
// and the format (the other bits, modulo 7); the rest is the record.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "MFile.h"
#include "MResource.h"
#include "PlacementLayer.h"
#include "ScenarioRecords.h"
#include "WorldTables.h"

namespace {

template <class Layer>
void Cycle(int order, const uint8_t* data, size_t size)
{
    fuzz::ByteOrderGuard guard;
    MFile::currentEndianness = order == ResourceLayout::kBigEndian ? MFile::kBigEndian : MFile::kLittleEndian;
    Layer layer;
    layer.tables = &worldTables;
    MResource resource;
    const uint8_t none = 0;
    if (!resource.CreateResource(layer.format.type, 1, "Fuzz", static_cast<uint32_t>(size), size > 0 ? data : &none) ||
        !layer.InitializeLayerFromResource(&resource))
        return;
    for (int written : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        std::unique_ptr<MResource> out(layer.GetLayerResource(2, "Fuzz", written));
        uint32_t count = 1;
        if (!out || !PlacementLayerRecord::Check(layer.format, out->GetResourceDataPointer(), out->GetResourceLength(),
                                                 fuzz::Foreign(written), &count) ||
            count != 0)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool installed = [] {
        InstallScenarioRecords(worldTables);
        return true;
    }();
    if (!installed || size == 0)
        return 0;
    const int order = fuzz::OrderOf(data[0]);
    const uint8_t* record = data + 1;
    const size_t length = size - 1;
    switch ((data[0] >> 1) % 7)
    {
    case 0: break;  // PointLayerFuzz
    case 1: break;  // GroundUnitFuzz
    case 2: Cycle<AirBarrierLayer>(order, record, length); break;
    case 3: Cycle<MapBarrierLayer>(order, record, length); break;
    case 4: break;  // PointLayerFuzz
    case 5: break;  // PointLayerFuzz
    default: break; // BossLayerFuzz
    }
    return 0;
}
