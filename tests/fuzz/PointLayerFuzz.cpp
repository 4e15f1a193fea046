// The point layer records (decorations 'LYRX', particle emitters 'LYRP',
// ambient sound emitters 'LYRS') on any bytes: what the reader accepts is
// written in both byte orders, read back and written again, and the second
// writing must give the same bytes as the first. Nothing may crash, leak or
// read out of bounds.
//
// Input: byte 0 chooses the format (its value modulo 3); the rest is the
// record, whose byte order the reader finds itself.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "AmbientSoundLayer.h"
#include "ExtraLayer.h"
#include "FuzzSupport.h"
#include "ParticleLayer.h"

namespace {

template <class Entry>
void Cycle(bool (*read)(const uint8_t*, uint32_t, std::vector<Entry>*),
           std::vector<uint8_t> (*write)(const std::vector<Entry>&, int), const uint8_t* data, size_t size)
{
    fuzz::ByteOrderGuard guard;
    std::vector<Entry> entries;
    if (!read(data, static_cast<uint32_t>(size), &entries))
        return;
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
    {
        const std::vector<uint8_t> first = write(entries, order);
        std::vector<Entry> again;
        if (!read(first.data(), static_cast<uint32_t>(first.size()), &again) || write(again, order) != first)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    switch (data[0] % 3)
    {
    case 0: Cycle(&ExtraLayerRecord::Read, &ExtraLayerRecord::Write, data + 1, size - 1); break;
    case 1: Cycle(&ParticleLayerRecord::Read, &ParticleLayerRecord::Write, data + 1, size - 1); break;
    default: Cycle(&AmbientSoundLayerRecord::Read, &AmbientSoundLayerRecord::Write, data + 1, size - 1); break;
    }
    return 0;
}
