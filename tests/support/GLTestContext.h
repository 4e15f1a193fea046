// A real OpenGL context for tests and benchmarks: one hidden window with a
// compatibility context, made once per process and current from then on until
// a test releases it (SDL's offscreen driver, Mesa llvmpipe; the x11 driver
// under Xvfb works too).
#pragma once

#include <cstdint>
#include <vector>

class GLTestContext
{
public:
    // Creates the context on first use; true when one is current. The window
    // is hidden unless the first call asks for a `visible` one (benchmarks
    // that time frames on a shown window, as the game's are).
    static bool Acquire(int width = 256, int height = 256, bool visible = false);
    // Leaves no context current, for tests of what works without one (the
    // next Acquire makes it current again); false when another one still is.
    static bool Release();
    // Why the context could not be made ("" when it was).
    static const char* FailureText();
    // Swaps the window's buffers (a frame's end, for benchmarks that draw frames).
    static void Swap();
    // Reads back the RGBA pixels of a bound 2D texture's level 0.
    static std::vector<uint8_t> ReadTexture(uint32_t textureID, int* width, int* height);
};
