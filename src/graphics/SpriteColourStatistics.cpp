#include "SpriteColourStatistics.h"

#include <algorithm>
#include <cstddef>

#include "SpriteSheet.h"

namespace {

// The histogram cell of a colour in 16-bit integers only: the same cells as
// RGBtoHSV followed by the cell formulas, for every colour (the tests check
// all of them), without a division, a conversion or a branch per sample, so
// that the compiler can work on a run of samples eight or sixteen at a time.
//  - value cell: the largest channel / 64;
//  - saturation cell: how many of the thresholds 86 and 171 the saturation
//    (spread x 255 / largest, truncated) reaches, tested as spread x 255
//    against threshold x largest (both below 65536);
//  - hue cell: the largest channel picks the sector centred on cell 0, 4 or 8
//    (red, green, blue; red first, then green, on ties); within it the hue
//    lies (n / spread) x 60 degrees off the centre, and the cell steps where
//    n reaches a quarter and three quarters of the spread, as it does at 15
//    and 45 degrees in the formula (exact boundaries included).
//  - a grey (no spread) has hue 0 and saturation 0.
inline uint16_t CellOfColour(uint8_t r, uint8_t g, uint8_t b)
{
    constexpr int16_t kHueStep = SpriteColourStatistics::kSaturationCells * SpriteColourStatistics::kValueCells;
    const uint8_t maximum = std::max(r, std::max(g, b));
    const uint8_t minimum = std::min(r, std::min(g, b));
    const auto delta = static_cast<int16_t>(maximum - minimum);
    const bool isRed = maximum == r, isGreen = !isRed && maximum == g;
    const auto n = static_cast<int16_t>(isRed ? g - b : isGreen ? b - r : r - g);
    const int16_t centre = isRed ? 0 : isGreen ? 4 * kHueStep : 8 * kHueStep;
    const auto n4 = static_cast<int16_t>(4 * n);
    const auto delta3 = static_cast<int16_t>(3 * delta);
    auto hue = static_cast<int16_t>(
        centre + kHueStep * ((n4 >= delta) + (n4 >= delta3) - (n4 < -delta) - (n4 < -delta3)));
    hue = hue < 0 ? static_cast<int16_t>(hue + SpriteColourStatistics::kHistogramSize) : hue;
    const auto spread = static_cast<uint16_t>(255 * delta);
    const auto saturation = static_cast<int16_t>((spread >= static_cast<uint16_t>(86 * maximum)) +
                                                 (spread >= static_cast<uint16_t>(171 * maximum)));
    const auto value = static_cast<int16_t>(maximum >> 6);
    return static_cast<uint16_t>(delta != 0 ? hue + SpriteColourStatistics::kValueCells * saturation + value : value);
}

} // namespace

namespace {

// Where the sampled pixels of one row of a frame go: cells are computed for a
// run of samples first (a loop without stores to the histogram, which the
// compiler can keep in registers or vectorise), then counted into four
// interleaved histograms so that runs of one colour do not wait on the
// previous increment of the same counter.
constexpr int kSkippedCell = SpriteColourStatistics::kHistogramSize; // transparent samples
constexpr int kCellSlots = SpriteColourStatistics::kHistogramSize + 1;
constexpr uint32_t kRunLength = 256;

// Channel order of a sample: red, green, blue, alpha at bytes 0 to 3, or at
// bytes 3 to 0 for packed words written in the other byte order. Constant
// offsets let the compiler take a run of samples apart with a few shuffles.
template <uint32_t kBytesPerPixel, uint32_t kStep, bool kReversed>
void CellsOfRun(const uint8_t* pixel, uint32_t samples, uint16_t* cells)
{
    constexpr uint32_t kStride = kBytesPerPixel * kStep;
    constexpr uint32_t kRed = kReversed ? 3 : 0, kGreen = kReversed ? 2 : 1, kBlue = kReversed ? 1 : 2;
    constexpr uint32_t kAlpha = kReversed ? 0 : 3;
    for (uint32_t i = 0; i < samples; ++i, pixel += kStride)
    {
        const uint16_t cell = CellOfColour(pixel[kRed], pixel[kGreen], pixel[kBlue]);
        if constexpr (kBytesPerPixel == 4)
            cells[i] = pixel[kAlpha] >= 128 ? cell : static_cast<uint16_t>(kSkippedCell);
        else
            cells[i] = cell;
    }
}

void CountCells(const uint16_t* cells, uint32_t samples, int32_t (*histograms)[kCellSlots])
{
    uint32_t i = 0;
    for (; i + 4 <= samples; i += 4)
    {
        ++histograms[0][cells[i]];
        ++histograms[1][cells[i + 1]];
        ++histograms[2][cells[i + 2]];
        ++histograms[3][cells[i + 3]];
    }
    for (; i < samples; ++i)
        ++histograms[0][cells[i]];
}

using RunFunction = void (*)(const uint8_t*, uint32_t, uint16_t*);

template <uint32_t kBytesPerPixel, bool kReversed>
RunFunction RunFor(uint32_t step)
{
    switch (step)
    {
    case 1: return CellsOfRun<kBytesPerPixel, 1, kReversed>;
    case 2: return CellsOfRun<kBytesPerPixel, 2, kReversed>;
    case 4: return CellsOfRun<kBytesPerPixel, 4, kReversed>;
    default: return CellsOfRun<kBytesPerPixel, 8, kReversed>;
    }
}

} // namespace

int SpriteColourStatistics::CellOf(uint8_t red, uint8_t green, uint8_t blue)
{
    return CellOfColour(red, green, blue);
}

void SpriteColourStatistics::ForgetPending()
{
    if (!pending)
        return;
    pending = false;
    for (PopularColor& entry : colors)
        entry = PopularColor{};
    total = 0;
    count = 0;
}

void SpriteColourStatistics::Compute(const Frames& frames)
{
    pending = false;
    auto step = [](uint32_t size) -> uint32_t {
        return size > 256 ? 8 : size > 128 ? 4 : size > 64 ? 2 : 1;
    };
    const uint32_t frameWidth = frames.frameWidth, frameHeight = frames.frameHeight;
    const uint32_t stepX = step(frameWidth), stepY = step(frameHeight);
    const uint32_t bpp = frames.bytesPerPixel;
    const RunFunction run = bpp == 3          ? RunFor<3, false>(stepX)
                            : frames.reversed ? RunFor<4, true>(stepX)
                                              : RunFor<4, false>(stepX);
    const uint32_t samplesPerRow = (frameWidth + stepX - 1) / stepX;
    const size_t runBytes = static_cast<size_t>(kRunLength) * stepX * bpp;

    int32_t histograms[4][kCellSlots] = {};
    uint16_t cells[kRunLength];
    for (uint32_t frame = frames.firstFrame; frame < frames.frameCount && frame <= frames.lastFrame; ++frame)
    {
        const uint32_t column = frame % frames.framesAcross, row = frame / frames.framesAcross;
        for (uint32_t y = 0; y < frameHeight; y += stepY)
        {
            const uint8_t* pixel = frames.pixels + (static_cast<size_t>(row * frameHeight + y) * frames.width +
                                                    static_cast<size_t>(column) * frameWidth) * bpp;
            for (uint32_t done = 0; done < samplesPerRow; done += kRunLength, pixel += runBytes)
            {
                const uint32_t samples = std::min(kRunLength, samplesPerRow - done);
                run(pixel, samples, cells);
                CountCells(cells, samples, histograms);
            }
        }
    }
    int32_t histogram[kHistogramSize];
    for (int cell = 0; cell < kHistogramSize; ++cell)
        histogram[cell] = histograms[0][cell] + histograms[1][cell] + histograms[2][cell] + histograms[3][cell];

    int candidateCell[kPopularColorCount] = {};
    int32_t candidateCount[kPopularColorCount] = {};
    int insertions = 0;
    for (int cell = 0; cell < kHistogramSize; ++cell)
    {
        const int32_t inCell = histogram[cell];
        if (inCell <= candidateCount[kPopularColorCount - 1])
            continue;
        int at = 0;
        while (candidateCount[at] > inCell)
            ++at;
        for (int i = kPopularColorCount - 1; i > at; --i)
        {
            candidateCount[i] = candidateCount[i - 1];
            candidateCell[i] = candidateCell[i - 1];
        }
        candidateCount[at] = inCell;
        candidateCell[at] = cell;
        ++insertions;
    }
    count = insertions < kPopularColorCount ? insertions : kPopularColorCount;
    total = 0;
    for (int i = 0; i < kPopularColorCount; ++i)
    {
        PopularColor& entry = colors[i];
        entry = PopularColor{};
        entry.count = candidateCount[i];
        if (i < count)
        {
            const int cell = candidateCell[i];
            const int hueCell = cell / 25, saturationCell = (cell / 5) % 5, valueCell = cell % 5;
            SpriteSheet::HSVtoRGB(hueCell * 29.99999999988, static_cast<uint8_t>(saturationCell * 255 * 0.25),
                                  static_cast<uint8_t>(valueCell * 255 * 0.25), &entry.red, &entry.green,
                                  &entry.blue);
            total += entry.count;
        }
    }
    int64_t running = 0;
    for (int i = 0; i < count; ++i)
    {
        running += colors[i].count;
        colors[i].share = static_cast<int32_t>(running * 1000 / total);
    }
}

