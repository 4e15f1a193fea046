// The boss layer on any bytes: a record the layer accepts answers every
// query, picks and edits within its table, and what it writes in either byte
// order reads back to the same table. Nothing may crash, leak or read out of
// bounds.
//
// Input: byte 0 chooses the byte order of the container (bit 0, as
// FuzzSupport.h); the rest is the record.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "BossLayer.h"
#include "FuzzSupport.h"
#include "MFile.h"
#include "MResource.h"

namespace {

bool SameTable(const BossLayerRecord::Record& a, const BossLayerRecord::Record& b)
{
    // From the first block to the end: everything but the header words.
    constexpr size_t from = offsetof(BossLayerRecord::Record, groundBoss);
    return std::memcmp(reinterpret_cast<const uint8_t*>(&a) + from, reinterpret_cast<const uint8_t*>(&b) + from,
                       sizeof a - from) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    fuzz::ByteOrderGuard guard;
    const int order = fuzz::OrderOf(data[0]);
    MFile::currentEndianness = order == ResourceLayout::kBigEndian ? MFile::kBigEndian : MFile::kLittleEndian;
    BossLayer layer;
    MResource resource;
    const uint8_t none = 0;
    const size_t length = size - 1;
    if (!resource.CreateResource(BossLayerRecord::kType, 1, "Fuzz", static_cast<uint32_t>(length),
                                 length > 0 ? data + 1 : &none) ||
        !layer.InitializeLayerFromResource(&resource))
        return 0;
    for (uint32_t type = 0; type <= 7; ++type)
        for (uint32_t slot = 0; slot <= 33; ++slot)
        {
            double x = 0, y = 0;
            const auto t = static_cast<BossLayer::BossType>(type);
            if (layer.GetBossPlacementLocation(t, slot, &x, &y) != layer.GetBossPlacementOn(t, slot))
                __builtin_trap();
        }
    BossLayer::BossType picked = BossLayer::kNoType;
    uint32_t slot = 99;
    if (layer.ConvertPositionToBossLocation(0, 0, 0, 0, &picked, &slot) && !layer.GetBossPlacementOn(picked, slot))
        __builtin_trap();
    for (int written : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        std::unique_ptr<MResource> out(layer.GetLayerResource(2, "Fuzz", written));
        if (!out || out->GetResourceLength() != BossLayerRecord::kSize)
            __builtin_trap();
        BossLayer again;
        MFile::currentEndianness = written == ResourceLayout::kBigEndian ? MFile::kBigEndian : MFile::kLittleEndian;
        if (!again.InitializeLayerFromResource(out.get()))
            __builtin_trap();
        // A foreign "any on" word may flip the reader's verdict; a sound one
        // (0 or 1, as the processing pass leaves it) must come back whole.
        if (!SameTable(again.Image(), layer.Image()))
            __builtin_trap();
    }
    return 0;
}
