// The radar and the missile placard drawn over a grey field at 1024 x 768 in
// a real GL context, saved in the build tree as "radar-and-placard.png": the
// radar darkens its box and not the field beside it, its sweep line is
// green, a blip lights its place; the placard shows at the top centre, bright
// or dimmed by its flash, and not at all while hidden. The radar's caption
// stands wholly on the screen at every game width.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "DemoWorld.h"
#include "DisplayControl.h"
#include "GLBuffer.h"
#include "GLCanvas.h"
#include "GameGlobals.h"
#include "GLTestContext.h"
#include "Game.h"
#include "GameControl.h"
#include "HudItems.h"
#include "MString.h"
#include "Radar.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "VideoTimer.h"
#include "World.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kGrey = 128;

std::vector<uint8_t> DrawHud()
{
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, 0, kHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(kGrey / 255.0f, kGrey / 255.0f, kGrey / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    world.radar.Draw();
    world.hud.Draw();
    glFinish();
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The mean of a channel over a rectangle of the frame.
double Mean(const std::vector<uint8_t>& pixels, int channel, int x0, int y0, int x1, int y1)
{
    double sum = 0;
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++count)
            sum += GLCanvas::Pixel(pixels, x, y, kWidth)[channel];
    return count > 0 ? sum / count : 0.0;
}

TEST(RadarPicture, TheRadarDarkensItsBoxSweepsAndBlipsAndThePlacardShowsOnlyWhileUp)
{
    if (!GLTestContext::Acquire(kWidth, kHeight))
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    ASSERT_TRUE(demo_world::Load(true));
    demo_world::UseDisplaySize(kWidth, kHeight);
    ASSERT_TRUE(demo_world::StartLevel(6));
    SavedGlobals saved(glBuffer.initialized, displayControl.chosenGameWidth, displayControl.chosenGameHeight,
                       world.hud.initialized, world.hud.placardState);
    glBuffer.initialized = 1;
    displayControl.chosenGameWidth = kWidth;
    displayControl.chosenGameHeight = kHeight;
    ASSERT_TRUE(world.hud.Initialize(53005));
    ASSERT_EQ(world.radar.initialized, 1);

    world.radar.SetUpNewRadar();
    const double centreX = (world.radar.left + world.radar.right) / 2,
                 centreY = (world.radar.bottom + world.radar.top) / 2;
    world.radar.AddNewRadarParticle(centreX, centreY, Radar::kBlipEnemyAircraft, 1.0, 0.0);
    world.radar.sweepLineX = world.radar.left + 10;
    world.hud.placardState = HudItems::kPlacardShown;
    world.hud.placardX = world.hud.shownX;
    world.hud.placardY = world.hud.shownY;
    world.hud.brightEnd = world.timer.clock + 1.0; // in a bright interval of its flash
    const std::vector<uint8_t> up = DrawHud();
    EXPECT_TRUE(GLCanvas::WritePNG("radar-and-placard.png", up, kWidth, kHeight));

    const int left = static_cast<int>(world.radar.left), right = static_cast<int>(world.radar.right);
    const int bottom = static_cast<int>(world.radar.bottom), top = static_cast<int>(world.radar.top);
    // Outside the box, away from the label and the placard, the field is untouched.
    EXPECT_NEAR(Mean(up, 0, left - 60, bottom - 60, left - 10, bottom - 10), kGrey, 1.0);
    // Inside, darker: the box is dimmed under its picture.
    EXPECT_LT(Mean(up, 0, left + 20, bottom + 20, right - 20, bottom + 60), kGrey - 20);
    // The sweep line is green over its neighbours.
    const int line = static_cast<int>(world.radar.sweepLineX);
    EXPECT_GT(Mean(up, 1, line - 1, bottom + 5, line + 1, top - 25) - Mean(up, 0, line - 1, bottom + 5, line + 1, top - 25),
              Mean(up, 1, line + 5, bottom + 5, line + 7, top - 25) - Mean(up, 0, line + 5, bottom + 5, line + 7, top - 25) + 10);
    // The blip lights its place in the box.
    const int bx = static_cast<int>(centreX), by = static_cast<int>(centreY);
    const double blip = Mean(up, 0, bx - 3, by - 3, bx + 3, by + 3);
    EXPECT_GT(blip, Mean(up, 0, bx + 20, by - 3, bx + 26, by + 3) + 40);

    // The placard over the top centre while shown, nothing there while hidden.
    const int px = static_cast<int>(world.hud.shownX), py = static_cast<int>(world.hud.shownY);
    const auto placardDifference = [&](const std::vector<uint8_t>& pixels) {
        double difference = 0;
        for (int channel = 0; channel < 3; ++channel)
            difference += std::abs(Mean(pixels, channel, px - 60, py - 8, px + 60, py + 8) - kGrey);
        return difference;
    };
    EXPECT_GT(placardDifference(up), 60.0);
    world.hud.brightEnd = world.timer.clock - 1.0;
    const double dimmed = placardDifference(DrawHud());
    EXPECT_GT(dimmed, 10.0);
    EXPECT_LT(dimmed, placardDifference(up) - 20.0) << "dimmed between its bright intervals";
    world.hud.placardState = HudItems::kPlacardHidden;
    const std::vector<uint8_t> hidden = DrawHud();
    EXPECT_LT(placardDifference(hidden), 3.0);

    world.control.gameActive = 0;
    world.start.worldStartClock = -1.0;
    world.start.worldRandomSeed = -1;
    demo_world::Unload();
}

// The caption over the radar ("Level 1 - First Light") stands wholly on the
// screen, clear of its right and top edges, at every game width the display
// choice offers. The canvas looks at the screen's top right corner and a
// little past it, so that anything drawn beyond the edges would show; the
// caption's pixels are told from the radar's by drawing it with and without.
TEST(RadarPicture, TheCaptionStandsWhollyOnTheScreenAtEveryGameWidth)
{
    if (!GLCanvas::Begin())
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    ASSERT_TRUE(demo_world::Load(true));
    // The radar alone, as a level build makes it, for the first level: no
    // level starts, so no object of the world is left behind.
    SavedGlobals saved(displayAreaWidth, displayAreaHeight, gameAreaWidth, gameAreaHeight, shipX, shipY,
                       world.control.levelName, world.control.levelIndex, world.radar.initialized);
    world.control.levelName = MString("First Light");
    world.control.levelIndex = 0;
    constexpr int kPast = 24; // canvas pixels beyond the screen's right and top edges
    struct Size
    {
        uint32_t width, height;
    };
    for (const Size size : {Size{800, 600}, Size{1024, 768}, Size{1152, 864}, Size{1280, 1024}, Size{1600, 1200},
                            Size{1920, 1080}})
    {
        SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height);
        demo_world::UseDisplaySize(size.width, size.height);
        ASSERT_TRUE(world.radar.Initialize(53006, 53066, size.width, size.height, 192, 192, 0, 2176, 0, 3840, 60000));
        ASSERT_EQ(world.radar.displayWidth, size.width);
        world.radar.SetUpNewRadar();
        const double left = size.width - (GLCanvas::kSize - kPast), bottom = size.height - (GLCanvas::kSize - kPast);
        const auto draw = [&]() {
            GLCanvas::Begin(left, bottom, 0.5, 0.5, 0.5);
            world.radar.Draw();
            return GLCanvas::Read();
        };
        const std::vector<uint8_t> with = draw();
        TextRenderer* const renderer = world.radar.textRenderer;
        world.radar.textRenderer = nullptr;
        const std::vector<uint8_t> without = draw();
        world.radar.textRenderer = renderer;

        int inked = 0, rightmost = -1, topmost = -1, leftmost = GLCanvas::kSize;
        for (int y = 0; y < GLCanvas::kSize; ++y)
            for (int x = 0; x < GLCanvas::kSize; ++x)
            {
                const uint8_t* a = GLCanvas::Pixel(with, x, y);
                const uint8_t* b = GLCanvas::Pixel(without, x, y);
                if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 24)
                    continue;
                ++inked;
                rightmost = std::max(rightmost, x);
                leftmost = std::min(leftmost, x);
                topmost = std::max(topmost, y);
            }
        const int screenRight = GLCanvas::kSize - kPast, screenTop = GLCanvas::kSize - kPast;
        ASSERT_GT(inked, 100) << "the caption is drawn";
        EXPECT_GT(leftmost, 0) << "its left end is in view";
        EXPECT_LE(rightmost, screenRight - 4) << "its right end is inside the screen";
        EXPECT_LE(topmost, screenTop - 2) << "its top is inside the screen";
    }
    demo_world::Unload();
}

} // namespace
