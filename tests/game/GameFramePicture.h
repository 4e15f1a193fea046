// What the world's picture tests share: the game's draw pass into a frame of
// kWidth x kHeight over black, read back as RGBA rows, the mean of a channel
// over a square of it, and a controls source that commands nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "GLCanvas.h"
#include "Game.h"
#include "WorldFrame.h"

namespace game_frame {

constexpr int kWidth = 1024, kHeight = 768;

inline std::vector<uint8_t> DrawFrame()
{
    return world_frame::Draw(kWidth, kHeight);
}

// The mean of one channel over a square of the frame.
inline double Mean(const std::vector<uint8_t>& pixels, int cx, int cy, int half, int channel)
{
    double sum = 0;
    int count = 0;
    for (int y = cy - half; y <= cy + half; y++)
        for (int x = cx - half; x <= cx + half; x++)
            if (x >= 0 && y >= 0 && x < kWidth && y < kHeight)
            {
                sum += GLCanvas::Pixel(pixels, x, y, kWidth)[channel];
                count++;
            }
    return count > 0 ? sum / count : 0;
}

inline void NoControls(WorldControls*, WorldControls*) {}

} // namespace game_frame
