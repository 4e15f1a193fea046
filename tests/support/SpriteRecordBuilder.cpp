/*
 * Collects the settings of one sprite record and turns them into bytes in Build. The setters only
 * store values and return the builder, so they chain in any order. Build then works in a fixed
 * order: header, patched words, pixels, and last the cutting or padding of the end. It changes no
 * member, so one builder can be built from repeatedly.
 */
#include "SpriteRecordBuilder.h"

#include "ByteCuts.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

SpriteRecordBuilder::SpriteRecordBuilder(int order) : byteOrder(order)
{
    fields.name = "Test sprite";
}

SpriteRecordBuilder& SpriteRecordBuilder::Name(const char* text)
{
    // The text is copied, so the caller's need not last. With its ending zero even an empty name
    // is not an empty vector, and so still replaces the default name in Build.
    name.assign(text, text + std::strlen(text));
    name.push_back(0);
    return *this;
}

SpriteRecordBuilder& SpriteRecordBuilder::ResourceID(uint32_t id) { fields.resourceID = id; return *this; }
SpriteRecordBuilder& SpriteRecordBuilder::Format(uint32_t f) { fields.pixelFormat = f; return *this; }
SpriteRecordBuilder& SpriteRecordBuilder::Size(uint32_t w, uint32_t h) { fields.width = w; fields.height = h; return *this; }
SpriteRecordBuilder& SpriteRecordBuilder::Grid(uint32_t a, uint32_t d) { fields.framesAcross = a; fields.framesDown = d; return *this; }
SpriteRecordBuilder& SpriteRecordBuilder::Loop(uint32_t w) { fields.loopFormat = w; return *this; }
SpriteRecordBuilder& SpriteRecordBuilder::Frames(uint32_t f, uint32_t l) { fields.firstFrame = f; fields.lastFrame = l; return *this; }
SpriteRecordBuilder& SpriteRecordBuilder::Scale(double x, double y) { fields.xScale = x; fields.yScale = y; return *this; }
SpriteRecordBuilder& SpriteRecordBuilder::FrameRate(double r) { fields.frameRate = r; return *this; }
SpriteRecordBuilder& SpriteRecordBuilder::Tiling(uint32_t w) { fields.tiling = w; return *this; }
SpriteRecordBuilder& SpriteRecordBuilder::Layout(uint32_t c) { fields.layoutCode = c; return *this; }
SpriteRecordBuilder& SpriteRecordBuilder::Fill(std::vector<uint8_t> pixel) { fillPixel = std::move(pixel); return *this; }
SpriteRecordBuilder& SpriteRecordBuilder::Pixels(PixelFunction f) { pixelFunction = std::move(f); return *this; }
SpriteRecordBuilder& SpriteRecordBuilder::PatchWord(size_t o, uint32_t v) { patches.emplace_back(o, v); return *this; }
SpriteRecordBuilder& SpriteRecordBuilder::Trim(long bytes) { trim = bytes; return *this; }

std::vector<uint8_t> SpriteRecordBuilder::Build() const
{
    const uint32_t bpp = SpriteRecord::BytesPerPixel(fields.pixelFormat);
    // Only the low 16 bits of each size count towards the pixels: a width of 0x10040 gives 64
    // pixels a row. The header is still written from the full values.
    const size_t pixelBytes = static_cast<size_t>(fields.width & 0xFFFF) * (fields.height & 0xFFFF) * bpp;
    std::vector<uint8_t> record(SpriteRecord::kHeaderSize + pixelBytes, 0);
    SpriteRecord::Fields f = fields;
    // Set on a copy and only now, so that the pointer leads into this builder's own `name` even if
    // the builder was copied.
    if (!name.empty())
        f.name = reinterpret_cast<const char*>(name.data());
    SpriteRecord::WriteHeader(record.data(), f, Swapping(), kFixedDate);
    // Patches follow the header so that they override it, and the later of two at one offset wins.
    // They leave the pixel data alone: a patched width does not change its size.
    for (const auto& patch : patches)
        SpriteRecord::WriteWord(record.data(), patch.first, patch.second, Swapping());

    uint8_t* pixels = record.data() + SpriteRecord::kHeaderSize;
    const uint32_t w = fields.width & 0xFFFF, h = fields.height & 0xFFFF;
    // A format with 0 bytes per pixel gives a record of the header alone.
    if (bpp != 0)
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
            {
                // Rows follow each other without gaps: with a width of 4 and 4 bytes per pixel, x
                // 2 and y 1 start at byte (1 * 4 + 2) * 4 = 24.
                uint8_t* pixel = pixels + (static_cast<size_t>(y) * w + x) * bpp;
                // A pixel function takes precedence over the fill. A fill shorter than a pixel
                // leaves the remaining bytes 0, and its surplus bytes are ignored.
                if (pixelFunction)
                    pixelFunction(x, y, pixel);
                else
                    for (uint32_t c = 0; c < bpp && c < fillPixel.size(); ++c)
                        pixel[c] = fillPixel[c];
            }
    // A positive trim removes bytes from the end and a negative one adds zeros: -3 appends three.
    if (trim > 0)
        DropLastBytes(record, static_cast<size_t>(trim));
    else if (trim < 0)
    {
        // A test pads a record by at most a few bytes; a padding beyond any
        // record's size is cut to it.
        constexpr long kMostPadding = 1L << 24;
        // The limit is checked before the sign is turned, so the lowest long, which has no
        // positive counterpart, is never negated.
        const size_t padding = static_cast<size_t>(trim < -kMostPadding ? kMostPadding : -trim);
        record.insert(record.end(), padding, uint8_t{0});
    }
    return record;
}
