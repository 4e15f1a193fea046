// A full-size picture from a 'PICT' record, drawn pixel for pixel in the
// middle of the display over a fill of its first pixel's colour. The splash
// screen loads one, draws it once and releases it.
//
// Record: format code ('RGBA' or 'RGB ') at byte 32, width at 36, height at 40
// (words in the container's byte order), pixels from byte 108, rows bottom
// first, no row padding. A record too short for its pixels is refused.
#pragma once

#include <cstdint>
#include <vector>

class GLBuffer;
class MResource;
class MResourceFile;

class PictureResource
{
public:
    static constexpr uint32_t kResourceType = 0x50494354; // 'PICT'
    static constexpr uint32_t kFormatRGBA = 0x52474241;   // 'RGBA'
    static constexpr uint32_t kFormatRGB = 0x52474220;    // 'RGB '
    static constexpr uint32_t kFormatOffset = 32;
    static constexpr uint32_t kWidthOffset = 36;
    static constexpr uint32_t kHeightOffset = 40;
    static constexpr uint32_t kPixelOffset = 108;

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
