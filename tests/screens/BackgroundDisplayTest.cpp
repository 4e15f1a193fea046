// The menu background without a window: its pulsing colour, the title of
// line segments placed at a start, the event that waits for free lines, and
// the life of one line. With a context, its picture against the one a quad
// per layer and a draw per line give. It runs on the demo data's line images.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "BackgroundDisplay.h"
#include "BackgroundReference.h"
#include "DialogTestFixture.h"
#include "GLBuffer.h"
#include "GLCanvas.h"
#include "MPath.h"
#include "MResourceFile.h"
#include "ProgramRandom.h"
#include "ScreenProtocol.h"
#include "SharedWorld.h"
#include "SpriteImage.h"
#include "VideoTimer.h"
#include "World.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

int ActiveLines(const BackgroundDisplay& display)
{
    int count = 0;
    for (const BackgroundDisplayLine& line : display.lines)
        count += line.active ? 1 : 0;
    return count;
}

class BackgroundDisplayTest : public DialogTestFixture
{
protected:
    void SetUp() override
    {
        DialogTestFixture::SetUp();
        MPath folder;
        ASSERT_TRUE(folder.InitializePathToApplicationDirectory(const_cast<char*>("Orvex Saltra Data")));
        for (const auto& [file, first, last] :
             {std::tuple{"Miscellaneous.orvx", 51001u, 51001u}, std::tuple{"Titles.orvx", 52051u, 52052u}})
        {
            MResourceFile container;
            ASSERT_TRUE(container.OpenResourceFile(&folder, file)) << file;
            manager->InitializeNewSprites(&container, first, last, nullptr);
            container.CloseResourceFile();
        }
        VideoTimer::videoTimer = &timer;
        timer.ResetTiming(videoTimerFixedStep);
        savedArea = {world.viewTransform.visibleAreaLeft, world.viewTransform.visibleAreaBottom,
                     world.viewTransform.visibleAreaRight, world.viewTransform.visibleAreaTop};
        world.viewTransform.visibleAreaLeft = 0.0;
        world.viewTransform.visibleAreaBottom = 0.0;
        world.viewTransform.visibleAreaRight = 1024.0;
        world.viewTransform.visibleAreaTop = 768.0;
        programRandom.Seed(12345);
    }
    void TearDown() override
    {
        VideoTimer::videoTimer = savedTimer.value;
        world.viewTransform.visibleAreaLeft = savedArea[0];
        world.viewTransform.visibleAreaBottom = savedArea[1];
        world.viewTransform.visibleAreaRight = savedArea[2];
        world.viewTransform.visibleAreaTop = savedArea[3];
        DialogTestFixture::TearDown();
    }
    // Runs `frames` fixed steps of 0.01 s, updating the display after each.
    void Run(BackgroundDisplay& display, int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            timer.TimeFrame();
            display.Update();
        }
    }

    // Taken before `timer` is made: a timer makes itself the process's timer
    // when made and clears it when destroyed.
    struct TimerBefore
    {
        VideoTimer* value = VideoTimer::videoTimer;
    } savedTimer;
    VideoTimer timer;
    std::array<double, 4> savedArea{};
};

TEST_F(BackgroundDisplayTest, NothingHappensBeforeInitializeAndAMissingImageRefusesIt)
{
    BackgroundDisplay display;
    display.effects = &world.effects;
    display.view = &world.viewTransform;
    display.StartBackgroundDisplay(kBackgroundShapeOrvexLines, 0);
    display.Update();
    display.Draw();
    EXPECT_EQ(display.active, 0);
    EXPECT_EQ(display.phase, 0.0);
    EXPECT_EQ(ActiveLines(display), 0);
    EXPECT_FALSE(display.Initialize(51001, 52051, 52099));
    EXPECT_EQ(display.initialized, 0);
    EXPECT_FALSE(display.Initialize(59999, 52051, 52052));
    EXPECT_TRUE(display.Initialize(51001, 52051, 52052));
}

// Colour theme 1 starts at half its base colour and reaches base x 0.49 plus
// the amplitude a quarter pulse (4 s) later; shape 0 draws only the backdrop.
TEST_F(BackgroundDisplayTest, TheBackdropPulsesAndShapeZeroHasNoLines)
{
    BackgroundDisplay display;
    display.effects = &world.effects;
    display.view = &world.viewTransform;
    ASSERT_TRUE(display.Initialize(51001, 52051, 52052));
    display.StartBackgroundDisplay(kBackgroundShapePlain, 1);
    Run(display, 1);
    display.phase = 0.0;
    display.Update(); // one more step from phase 0
    EXPECT_NEAR(display.color.red, 0.049, 1e-9);
    EXPECT_NEAR(display.color.green, 0.098, 1e-9);
    EXPECT_NEAR(display.color.blue, 0.392 + std::sin(0.01 * kPi / 8.0) * 0.1, 1e-9);
    display.phase = 0.0;
    Run(display, 400);
    EXPECT_NEAR(display.phase, kPi / 2.0, 1e-9);
    EXPECT_NEAR(display.color.blue, 0.492, 1e-9);
    EXPECT_EQ(ActiveLines(display), 0);
}

// A start with shape 7 places the title at once, six lines per segment of its
// block letters; the next update respawns every other line.
TEST_F(BackgroundDisplayTest, AStartPlacesTheTitleAndTheRestRespawns)
{
    BackgroundDisplay display;
    display.effects = &world.effects;
    display.view = &world.viewTransform;
    ASSERT_TRUE(display.Initialize(51001, 52051, 52052));
    int segments = 0;
    BackgroundDisplay::TitleSegments(&segments);
    ASSERT_GT(segments, 0);
    ASSERT_LE(segments * 6, BackgroundDisplay::kLineCount);
    // The menu's backdrop draws from the program's generator, never the game's.
    const uint32_t worldSeed = world.random.currentSeed, worldDraws = world.random.numberCranks;
    const uint32_t programDraws = programRandom.numberCranks;
    display.StartBackgroundDisplay(kBackgroundShapeOrvexLines, 0);
    EXPECT_EQ(ActiveLines(display), segments * 6);
    EXPECT_EQ(display.titleLineCount, segments * 6);
    EXPECT_GE(display.nextEventTime, timer.clock + 10.0);
    EXPECT_LT(display.nextEventTime, timer.clock + 15.0);
    Run(display, 1);
    EXPECT_EQ(ActiveLines(display), BackgroundDisplay::kLineCount);
    EXPECT_GT(programRandom.numberCranks, programDraws);
    EXPECT_EQ(world.random.currentSeed, worldSeed);
    EXPECT_EQ(world.random.numberCranks, worldDraws);
    // Every title line fades in from 0, in the title's colours.
    for (int i = 0; i < segments * 6; ++i)
    {
        const BackgroundDisplayLine& line = display.lines[i];
        EXPECT_EQ(line.intensity, 0.0);
        EXPECT_GE(line.startRed, 0.06);
        EXPECT_LT(line.startRed, 0.12);
        EXPECT_GE(line.endBlue, 0.14);
        EXPECT_LT(line.endBlue, 0.28);
    }
}

// A pending event waits for a frame with more free lines than it needs, then
// takes them and schedules the next event 20 to 30 s ahead.
TEST_F(BackgroundDisplayTest, APendingSweepWaitsForMoreThanFiftyFreeLines)
{
    BackgroundDisplay display;
    display.effects = &world.effects;
    display.view = &world.viewTransform;
    ASSERT_TRUE(display.Initialize(51001, 52051, 52052));
    display.StartBackgroundDisplay(kBackgroundShapeOrvexLines, 0);
    Run(display, 1);
    ASSERT_EQ(ActiveLines(display), BackgroundDisplay::kLineCount);
    for (BackgroundDisplayLine& line : display.lines)
        line.endTime = timer.clock + 100.0;
    display.eventPending = 1;
    display.eventIsTitle = 0;
    display.eventLineCount = 50;
    for (int i = 0; i < 50; ++i)
        display.lines[i * 6].active = false;
    Run(display, 2);
    EXPECT_EQ(display.freeLineCount, 50);
    EXPECT_EQ(display.eventPending, 1) << "50 free lines are not enough";
    display.lines[1].active = false;
    Run(display, 1);
    EXPECT_EQ(display.freeLineCount, 51);
    EXPECT_EQ(display.eventPending, 1);
    const double now = timer.clock + 0.01;
    Run(display, 1);
    EXPECT_EQ(display.eventPending, 0);
    EXPECT_GE(display.nextEventTime, now + 20.0);
    EXPECT_LT(display.nextEventTime, now + 30.0);
    // The sweep took 50 of the 51 free lines; the last one respawned.
    EXPECT_EQ(ActiveLines(display), BackgroundDisplay::kLineCount);
}

// A line eases from its start to half-way to its end, fading in and out, and
// goes at its end time.
TEST_F(BackgroundDisplayTest, ALineEasesHalfWayAndFadesOutAtItsEnd)
{
    BackgroundDisplay display;
    display.effects = &world.effects;
    display.view = &world.viewTransform;
    ASSERT_TRUE(display.Initialize(51001, 52051, 52052));
    display.StartBackgroundDisplay(kBackgroundShapeOrvexLines, 0);
    BackgroundDisplayLine& line = display.lines[0];
    line.startTime = timer.clock;
    line.duration = 1.0;
    line.inverseDuration = 1.0;
    line.endTime = timer.clock + 1.0;
    line.startCenterX = 100.0;
    line.endCenterX = 300.0;
    Run(display, 50); // t = 0.5: intensity at its peak
    EXPECT_NEAR(line.intensity, 1.0, 1e-6);
    Run(display, 49); // t = 0.99: nearly faded, nearly half-way
    EXPECT_LT(line.intensity, 0.01);
    EXPECT_NEAR(line.centerX, 200.0, 2.0);
    Run(display, 2);
    EXPECT_FALSE(line.active && line.startCenterX == 100.0 && line.endCenterX == 300.0);
}

struct PictureDifference
{
    int differing = 0;
    int largest = 0;
};

PictureDifference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    PictureDifference difference;
    for (size_t i = 0; i < a.size(); i += 4)
    {
        int largest = 0;
        for (size_t c = 0; c < 3; ++c)
            largest = std::max(largest, std::abs(int(a[i + c]) - int(b[i + c])));
        difference.differing += largest != 0 ? 1 : 0;
        difference.largest = std::max(difference.largest, largest);
    }
    return difference;
}

// Pixels at least `margin` brighter in blue than the backdrop's blue.
int LitPixels(const std::vector<uint8_t>& pixels, double backdropBlue, int margin)
{
    int count = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        count += pixels[i + 2] > backdropBlue * 255.0 + margin ? 1 : 0;
    return count;
}

// The frame a screen opens with (the backdrop as the clear, the lines in one
// batch) looks as the old layer-by-layer drawing did, at several moments of
// the animation: over the whole drawable, where the clear takes the
// backdrop's place, and over part of it, where the backdrop is a quad over a
// black clear. Line edges may round a level apart where the batch's corners
// (worked out once, in double) and the old matrix path differ in the last
// bits of a float.
TEST_F(BackgroundDisplayTest, TheFrameLooksAsDrawnLayerByLayer)
{
    if (!haveContext)
        GTEST_SKIP() << "No OpenGL context.";
    const int size = GLCanvas::kSize;
    const int16_t savedDrawable[2] = {glBuffer.drawableWidth, glBuffer.drawableHeight};
    const int32_t savedInitialized = glBuffer.initialized;
    glBuffer.drawableWidth = static_cast<int16_t>(size);
    glBuffer.drawableHeight = static_cast<int16_t>(size);
    glBuffer.initialized = 1;
    for (const double areaRight : {double(size), size * 0.75})
    {
        SCOPED_TRACE(areaRight);
        ASSERT_TRUE(GLCanvas::Begin());
        world.viewTransform.visibleAreaRight = areaRight;
        world.viewTransform.visibleAreaTop = size;
        BackgroundDisplay display;
        display.effects = &world.effects;
        display.view = &world.viewTransform;
        ASSERT_TRUE(display.Initialize(51001, 52051, 52052));
        ASSERT_NE(display.lineImage->textureID, 0u);
        display.StartBackgroundDisplay(kBackgroundShapeOrvexLines, 3);
        for (const int frames : {150, 250, 400})
        {
            Run(display, frames);
            ScreenFrameOpening(false);
            const std::vector<uint8_t> batched = GLCanvas::Read();
            DrawBackgroundLayerByLayer(display);
            const std::vector<uint8_t> oneByOne = GLCanvas::Read();
            ASSERT_GT(LitPixels(oneByOne, display.color.blue, 24), size * size / 100) << "too few lines to compare";
            const PictureDifference difference = Compare(batched, oneByOne);
            EXPECT_LE(difference.largest, 1) << frames;
            EXPECT_LE(difference.differing, size * size / 1000) << frames;
            if (areaRight == size && frames == 400)
                GLCanvas::WritePNG("menu-background.png", batched, size, size);
        }
    }
    glBuffer.drawableWidth = savedDrawable[0];
    glBuffer.drawableHeight = savedDrawable[1];
    glBuffer.initialized = savedInitialized;
}

} // namespace
