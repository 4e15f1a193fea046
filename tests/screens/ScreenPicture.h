// What the menu screens' picture tests share: a real GL context of 1024 x 768
// (or of the size a test names, up to 1280 x 1024),
// the program's display, dialogs and drawing buffer set as the running game
// sets them for that size (saved first, so that the tests after find them as
// they were), frames run through the mode loop on a clock of the test's own,
// and a count of the lit pixels of a rectangle.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "DemoWorld.h"
#include "DialogControls.h"
#include "DisplayControl.h"
#include "GLBuffer.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "GameGlobals.h"
#include "GameInitialize.h"
#include "GameLoop.h"
#include "PlatformClock.h"
#include "PlatformFolders.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "World.h"

namespace screen_picture {

constexpr int kWidth = 1024, kHeight = 768;

// The shared context keeps the size of the first test that made it (a run of
// several tests in one process): a picture needs the whole area. Empty when
// it is ready, else why the test is skipped.
inline std::string ContextProblem(int width = kWidth, int height = kHeight)
{
    if (!GLTestContext::Acquire(width, height))
        return std::string("No OpenGL context: ") + GLTestContext::FailureText();
    glViewport(0, 0, width, height);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    uint8_t corner[4] = {};
    glReadPixels(width - 1, height - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    if (corner[0] != 255)
        return "The shared GL context is smaller than " + std::to_string(width) + " x " + std::to_string(height);
    return "";
}

// The demo scenario with the interface loaded, the dialogs and the menu
// background of the build tree, the display of kWidth x kHeight and the
// drawing buffer over it; what it changes goes into `saved` first.
inline void PrepareDisplay(SavedGlobals& saved, uint32_t width = kWidth, uint32_t height = kHeight)
{
    saved.Save(screenWidth, screenHeight, displayControl.chosenGameWidth, displayControl.chosenGameHeight,
               dialogXOffset, dialogYOffset, glBuffer.initialized, glBuffer.contextDisabled, glBuffer.gameAreaLeft,
               glBuffer.gameAreaTop, glBuffer.gameAreaRight, glBuffer.gameAreaBottom, glBuffer.gameAreaWidth,
               glBuffer.gameAreaHeight);
    ASSERT_TRUE(demo_world::Load(true));
    ASSERT_TRUE(demo_world::UseMenuDisplay(width, height));
}

// The screen projection, and the drawing buffer's game area that the dialogs
// map their controls through.
inline void UseDrawingBuffer(uint32_t width = kWidth, uint32_t height = kHeight)
{
    demo_world::UseWholeDrawingBuffer(width, height);
}

// Runs `frames` fires of the mode loop, `clock` (the platform clock the test
// installed) moving on by 1/60 s each, and reads the frame back.
inline std::vector<uint8_t> RunFrames(ModeLoop& loop, int frames, double* clock, int width = kWidth, int height = kHeight)
{
    for (int i = 0; i < frames; ++i)
    {
        *clock += 1.0 / 60.0;
        GameLoop(loop, world);
    }
    glFinish();
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Pixels of a rectangle that are lit (any channel above 96).
inline int LitPixels(const std::vector<uint8_t>& pixels, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, kHeight); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, kWidth); ++x)
        {
            const uint8_t* p = GLCanvas::Pixel(pixels, x, y, kWidth);
            count += p[0] > 96 || p[1] > 96 || p[2] > 96 ? 1 : 0;
        }
    return count;
}

} // namespace screen_picture
