// The 'SPRT' record reader: header decoding in either byte order, then the
// whole load of a sheet without a drawing context (detail reduction, frame
// geometry, colour statistics) and the radar miniature.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "MFile.h"
#include "SpriteImage.h"
#include "SpriteRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the byte order and the detail reduction.
    const uint8_t control = data[0];
    const std::vector<uint8_t> record(data + 1, data + size);
    const bool swap = (control & 1) != 0;

    SpriteRecord::Header header;
    SpriteRecord::Decode(record.data(), record.size(), swap, header);

    MFile::currentEndianness = swap ? 1 - MFile::hostEndianness : MFile::hostEndianness;
    SpriteImage::loadingReductionFactor = (control >> 1) & 3;
    SpriteImage::minimumReductionSize = (control & 0x80) ? 1 : 256;
    {
        SpriteImage image;
        if (image.InitializeFromMemory(record.data(), static_cast<uint32_t>(record.size())))
        {
            uint8_t r, g, b, a;
            image.GetPixelColor(control, control, &r, &g, &b, &a);
            image.GetRandomColor(static_cast<uint32_t>(size));
        }
        image.DeleteSpriteResource();
    }
    {
        SpriteImage radar;
        radar.CreateRadarImage(record.data(), static_cast<uint32_t>(record.size()));
    }
    MFile::currentEndianness = MFile::hostEndianness;
    return 0;
}
