// A drawing area on the shared test context: one game unit per pixel over a
// window of the play area, read back as RGBA pixels (row 0 at the bottom), and
// written out as a PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GLCanvas
{
public:
    static constexpr int kSize = 256;

    // Makes the context current and maps units [left, left + 256) x
    // [bottom, bottom + 256) onto the drawable; clears to the colour and
    // switches 2D texturing on. False without a context.
    static bool Begin(double left = 0.0, double bottom = 0.0, double red = 0.0, double green = 0.0,
                      double blue = 0.0);
    // The drawable's pixels, kSize x kSize RGBA, row 0 at the bottom.
    static std::vector<uint8_t> Read();
    // The RGBA of pixel (x, y) of a Read() result.
    static const uint8_t* Pixel(const std::vector<uint8_t>& pixels, int x, int y, int width = kSize);
    // Writes RGBA pixels (row 0 at the bottom) as an 8-bit RGBA PNG.
    static bool WritePNG(const std::string& path, const std::vector<uint8_t>& pixels, int width, int height);

    // How two pictures of the same size differ in red, green and blue: the
    // pixels where any of them differs, and the largest difference of a level.
    struct Difference
    {
        int pixels = 0, largest = 0;
    };
    static Difference Compare(const std::vector<uint8_t>& one, const std::vector<uint8_t>& other);
};
