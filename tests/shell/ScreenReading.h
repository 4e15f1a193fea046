// What a test pilot reads off the game's screen, as a person at it would:
// a picture of the window (a binary PPM, as ImageMagick's import writes it),
// which way the ground scrolls between two pictures (the aircraft flies the
// other way), and where the arrows of one colour sit.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace screen_reading {

// A picture: rows from the top, three bytes a pixel.
struct Frame
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* Pixel(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// Reads a binary PPM ("P6", 8-bit). False for anything else or a short picture.
inline bool ReadPortablePixmap(const std::string& bytes, Frame* frame)
{
    size_t at = 0;
    auto number = [&](long* value) {
        while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\n' || bytes[at] == '\r' ||
                                     bytes[at] == '\t' || bytes[at] == '#'))
        {
            if (bytes[at] == '#')
                while (at < bytes.size() && bytes[at] != '\n')
                    ++at;
            else
                ++at;
        }
        const size_t start = at;
        *value = 0;
        while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && at - start < 6)
            *value = *value * 10 + (bytes[at++] - '0');
        return at > start;
    };
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6')
        return false;
    at = 2;
    long width = 0, height = 0, maximum = 0;
    if (!number(&width) || !number(&height) || !number(&maximum) || maximum != 255 || width <= 0 || height <= 0)
        return false;
    ++at; // the one blank after the maximum
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    if (bytes.size() < at || bytes.size() - at < size)
        return false;
    frame->width = static_cast<int>(width);
    frame->height = static_cast<int>(height);
    frame->rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
    return true;
}

// How far the picture's content moved from `before` to `after`, in pixels
// (x to the right, y down), searched within `reach` pixels: the shift whose
// overlap differs least, on a grey picture at a quarter of the size. The
// band of `margin` pixels at the top (the panel's texts) and the middle,
// where the aircraft stays while the ground moves, are left out.
inline bool ContentShift(const Frame& before, const Frame& after, int reach, int margin, int* dx, int* dy)
{
    if (before.width != after.width || before.height != after.height || before.width < 64 || before.height < 64)
        return false;
    constexpr int kStep = 4;
    const int w = before.width / kStep, h = before.height / kStep;
    auto grey = [&](const Frame& f) {
        std::vector<int> g(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const uint8_t* p = f.Pixel(x * kStep, y * kStep);
                g[static_cast<size_t>(y) * w + x] = p[0] + 2 * p[1] + p[2];
            }
        return g;
    };
    const std::vector<int> a = grey(before), b = grey(after);
    const int r = reach / kStep, top = margin / kStep;
    const int centreX = w / 2, centreY = h / 2, hole = 96 / kStep;
    double best = std::numeric_limits<double>::infinity();
    for (int sy = -r; sy <= r; ++sy)
        for (int sx = -r; sx <= r; ++sx)
        {
            long sum = 0, count = 0;
            for (int y = std::max(top, top - sy); y < std::min(h, h - sy); y += 2)
                for (int x = std::max(0, -sx); x < std::min(w, w - sx); x += 2)
                {
                    if (std::abs(x - centreX) < hole && std::abs(y - centreY) < hole)
                        continue;
                    sum += std::abs(a[static_cast<size_t>(y) * w + x] - b[static_cast<size_t>(y + sy) * w + x + sx]);
                    ++count;
                }
            if (count == 0)
                continue;
            const double mean = static_cast<double>(sum) / static_cast<double>(count);
            if (mean < best)
            {
                best = mean;
                *dx = sx * kStep;
                *dy = sy * kStep;
            }
        }
    return std::isfinite(best);
}

// The middle of the pixels `match` takes (it gets red, green and blue)
// below the top `margin`, when at least `least` of them show and they lie
// together: their root mean square distance from the middle is within
// `spread` (a marker, not a pattern across the screen).
template <class Match>
bool Centroid(const Frame& f, Match match, int margin, int least, double spread, double* x, double* y)
{
    double sumX = 0, sumY = 0, sumSquares = 0;
    long count = 0;
    for (int py = margin; py < f.height; py += 2)
        for (int px = 0; px < f.width; px += 2)
        {
            const uint8_t* p = f.Pixel(px, py);
            if (match(p[0], p[1], p[2]))
            {
                sumX += px;
                sumY += py;
                sumSquares += static_cast<double>(px) * px + static_cast<double>(py) * py;
                ++count;
            }
        }
    if (count < least || count == 0)
        return false;
    const double n = static_cast<double>(count), mx = sumX / n, my = sumY / n;
    if (sumSquares / n - mx * mx - my * my > spread * spread)
        return false;
    *x = mx;
    *y = my;
    return true;
}

// Magenta, half laid over whatever lies beneath: red and blue well above green.
inline bool Magenta(int red, int green, int blue)
{
    return red > 110 && red - green > 60 && blue - green > 60;
}

} // namespace screen_reading
