// A full-size picture from a 'PICT' record, drawn pixel for pixel in the
// middle of the display over a fill of its first pixel's colour. The splash
// screen loads one, draws it once and releases it.
//
// Record: the header below, then the pixels, rows bottom first, no row
// padding. A record too short for its pixels is refused.
#pragma once

#include <cstdint>
#include <vector>

#include "RecordLayout.h"

// The 108 bytes before a picture's pixels; the words are in the container's
// byte order.
struct PictureHeaderRecord
{
    uint8_t leading[32];
    uint32_t format; // 'RGBA' or 'RGB '
    uint32_t width;
    uint32_t height;
    uint8_t spare[64];
};
static_assert(sizeof(PictureHeaderRecord) == 108);
static_assert(offsetof(PictureHeaderRecord, format) == 32);
static_assert(offsetof(PictureHeaderRecord, height) == 40);

namespace PictureHeaderLayout {
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_FIELD(PictureHeaderRecord, leading, ResourceLayout::kText),
    RECORD_FIELD(PictureHeaderRecord, format, ResourceLayout::kSwapAlways),
    RECORD_FIELD(PictureHeaderRecord, width, ResourceLayout::kSwapAlways),
    RECORD_FIELD(PictureHeaderRecord, height, ResourceLayout::kSwapAlways),
    RECORD_FIELD(PictureHeaderRecord, spare, ResourceLayout::kText),
};
static_assert(RecordLayout::Fits(kFields, sizeof(PictureHeaderRecord)));
} // namespace PictureHeaderLayout
// The table's earlier name, which the data builder still uses.
inline constexpr const auto& kPictureHeaderFields = PictureHeaderLayout::kFields;

class GLBuffer;
class MResource;
class MResourceFile;

class PictureResource
{
public:
    static constexpr uint32_t kResourceType = 0x50494354; // 'PICT'
    static constexpr uint32_t kFormatRGBA = 0x52474241;   // 'RGBA'
    static constexpr uint32_t kFormatRGB = 0x52474220;    // 'RGB '
    // Places in the stored header, for code that patches single words.
    static constexpr uint32_t kFormatOffset = offsetof(PictureHeaderRecord, format);
    static constexpr uint32_t kWidthOffset = offsetof(PictureHeaderRecord, width);
    static constexpr uint32_t kHeightOffset = offsetof(PictureHeaderRecord, height);
    static constexpr uint32_t kPixelOffset = sizeof(PictureHeaderRecord);

    PictureResource();
    ~PictureResource();
    PictureResource(const PictureResource&) = delete;
    PictureResource& operator=(const PictureResource&) = delete;

    bool InitializeFromResourceFile(MResourceFile* file, int32_t id);
    // Draws centred on the chosen display mode, `modeWidth` by `modeHeight`
    // (the display's centre, x and y, does not enter the placement), and swaps
    // the buffers.
    bool DrawPicture(double x, double y, uint32_t modeWidth, uint32_t modeHeight);
    void Deactivate();

    // Writes a record of this layout (header words in the other byte order
    // than the host's when `swap`); `pixels` holds width x height pixels of
    // the format, or nothing for a format without pixels. False when the
    // format and size do not fit.
    static bool WriteRecord(uint32_t format, uint32_t width, uint32_t height, const uint8_t* pixels, bool swap,
                            std::vector<uint8_t>& record);

    int32_t active = 0;
    GLBuffer* glBuffer = nullptr;
    MResource* pictureResource = nullptr;
    uint32_t pictureFormat = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    const uint8_t* pixels = nullptr;
};
