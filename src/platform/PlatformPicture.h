// Picture files: what the old platform's graphics importers did for the
// authoring tools and the data builder, here on libpng.
//
// A picture in memory is 8-bit RGBA, straight (not premultiplied) alpha,
// rows from the top edge down with no padding. PNG files of any colour type
// and bit depth are read and expanded to that form; pictures are written as
// 8-bit RGBA PNG files. Sides above kMaxSide are refused: nothing in the game
// holds a larger picture, and the limit keeps a hostile header from asking
// for gigabytes. Failures answer false and give a reason text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Picture
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels; // width x height x 4 bytes, R G B A

    uint8_t* At(uint32_t x, uint32_t y) { return pixels.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const uint8_t* At(uint32_t x, uint32_t y) const
    {
        return pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
    }
    void Resize(uint32_t newWidth, uint32_t newHeight);
};

constexpr uint32_t kMaxPictureSide = 8192;

// Only the size, without decoding the pixels.
bool ReadPictureSize(const std::string& path, uint32_t& width, uint32_t& height, std::string* reason = nullptr);
bool ReadPicture(const std::string& path, Picture& picture, std::string* reason = nullptr);
bool WritePicture(const std::string& path, const Picture& picture, std::string* reason = nullptr);

} // namespace platform
