// One frame of the world's draw pass in the current GL context, read back for
// the picture tests: the game area of `width` x `height` pixels, cleared to
// black, with DrawGameObjects drawn into it.
#pragma once

#include <cstdint>
#include <vector>

namespace world_frame {

// Sets the viewport and a pixel projection over the game area and clears it
// to black.
void Begin(int width, int height);
// The same, the area cleared as the game's screen clears it for the world
// (ClearWorldFrame): to transparent black, the ground laid on it unread.
void BeginAsGame(int width, int height);
// The frame's RGBA pixels, row 0 at the bottom.
std::vector<uint8_t> Draw(int width, int height);
// The red, green and blue sums over the square of half size `half` around
// (cx, cy), the parts of it inside the frame.
std::vector<double> Sums(const std::vector<uint8_t>& pixels, int width, int height, int cx, int cy, int half);
// How many pixels of that square differ clearly (by more than 30 over the
// three colours) between two frames.
int Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width, int height, int cx, int cy,
            int half);

} // namespace world_frame
