// The colour statistics of a sprite sheet's frames: the pixels sampled (one
// in every 1, 2, 4 or 8 of a row and column, by the frame's size; those of
// alpha under 128 skipped) and counted by hue (12 cells), saturation and
// value (5 cells each); the eight fullest cells are the popular colours, with
// their counts and cumulative shares. Worked out when first asked for after a
// load: the pixels never change once loaded.
#pragma once

#include <cstdint>

class SpriteColourStatistics
{
public:
    struct PopularColor
    {
        uint8_t red = 0, green = 0, blue = 0;
        int32_t count = 0;
        int32_t share = 0; // cumulative, per mille
    };

    static constexpr int kPopularColorCount = 8;
    static constexpr int kHueCells = 12, kSaturationCells = 5, kValueCells = 5;
    static constexpr int kHistogramSize = kHueCells * kSaturationCells * kValueCells;

    // The frames whose pixels are counted: RGB or RGBA pixels (`bytesPerPixel`
    // 3 or 4; with 4, `reversed` when their bytes run alpha, blue, green,
    // red) of a sheet `width` pixels wide, frames [firstFrame, lastFrame] of
    // `frameCount` in rows of `framesAcross`.
    struct Frames
    {
        const uint8_t* pixels;
        uint32_t bytesPerPixel;
        bool reversed;
        uint32_t width;
        uint32_t frameWidth, frameHeight;
        uint32_t framesAcross;
        uint32_t firstFrame, lastFrame, frameCount;
    };

    // The statistics of a new load are to be worked out when first asked for.
    void MarkPending() { pending = true; }
    bool Pending() const { return pending; }
    // A load's pixels released before anyone asked: no statistics at all.
    void ForgetPending();
    // Works the statistics out now from `frames`.
    void Compute(const Frames& frames);
    // Nothing counted (a sheet of another pixel format): the statistics stay.
    void SettleWithout() { pending = false; }

    const PopularColor* Colors() const { return colors; }
    int32_t Total() const { return total; }
    int32_t Count() const { return count; }

    // The histogram cell (hue x 25 + saturation x 5 + value) of a colour.
    static int CellOf(uint8_t red, uint8_t green, uint8_t blue);

private:
    PopularColor colors[kPopularColorCount];
    int32_t total = 0;
    int32_t count = 0;
    bool pending = false;
};
