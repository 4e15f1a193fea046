// Builds 'SPRT' sprite sheet records in a chosen byte order through the
// engine's own record layout (SpriteRecord), valid or deliberately broken.
// Free of any test framework, so the data builder can use it as well.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "ResourceContainerLayout.h"
#include "SpriteRecord.h"

class SpriteRecordBuilder
{
public:
    using PixelFunction = std::function<void(uint32_t x, uint32_t y, uint8_t* pixel)>;

    explicit SpriteRecordBuilder(int byteOrder = ResourceLayout::kBigEndian);

    SpriteRecordBuilder& Name(const char* name);
    SpriteRecordBuilder& ResourceID(uint32_t id);
    SpriteRecordBuilder& Format(uint32_t pixelFormat);
    SpriteRecordBuilder& Size(uint32_t width, uint32_t height);
    SpriteRecordBuilder& Grid(uint32_t across, uint32_t down);
    SpriteRecordBuilder& Loop(uint32_t loopWord);
    SpriteRecordBuilder& Frames(uint32_t first, uint32_t last);
    SpriteRecordBuilder& Scale(double x, double y);
    SpriteRecordBuilder& FrameRate(double rate);
    SpriteRecordBuilder& Tiling(uint32_t word);
    SpriteRecordBuilder& Layout(uint32_t code);
    // Every pixel the same bytes (as many as the pixel format has).
    SpriteRecordBuilder& Fill(std::vector<uint8_t> pixel);
    SpriteRecordBuilder& Pixels(PixelFunction function);
    // Overwrites a header word after the header is written (byte order applied).
    SpriteRecordBuilder& PatchWord(size_t offset, uint32_t value);
    // Drops bytes from the end of the built record (negative: adds zero bytes).
    SpriteRecordBuilder& Trim(long bytes);

    std::vector<uint8_t> Build() const;

    // An RGBA sheet of `across` x `down` cells of 8 x 8 pixels holding frames
    // 0 to frames - 1 at `rate` frames a second: the aircraft tests' sheets.
    static std::vector<uint8_t> FrameGrid(int byteOrder, uint32_t frames, uint32_t across, uint32_t down,
                                          double rate)
    {
        return SpriteRecordBuilder(byteOrder)
            .Format(SpriteRecord::kRGBA)
            .Size(8 * across, 8 * down)
            .Grid(across, down)
            .Frames(0, frames - 1)
            .FrameRate(rate)
            .Build();
    }

    const SpriteRecord::Fields& Fields() const { return fields; }
    bool Swapping() const { return byteOrder != ResourceLayout::HostByteOrder(); }

    // A fixed creation date, so that records built twice compare equal.
    static constexpr const char* kFixedDate = "2024/01/02 03:04:05 ";

private:
    int byteOrder;
    SpriteRecord::Fields fields;
    std::vector<uint8_t> name;
    std::vector<uint8_t> fillPixel;
    PixelFunction pixelFunction;
    std::vector<std::pair<size_t, uint32_t>> patches;
    long trim = 0;
};
