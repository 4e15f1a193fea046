// Sprite instances: start states, animation by the sheet's loop format and
// frame rate, the fall, culling (headless, on metadata sheets), and the
// height scale and shadow read back from a real context.
#include "BaseSprite.h"

#include "GLDrawingFixture.h"
#include "MFile.h"
#include "PlatformGLContext.h"
#include "SpriteImage.h"
#include "SpriteRecordBuilder.h"
#include "ViewTransform.h"
#include "VideoTimer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Saves and restores the statics the tests change: the program's clock (the
// step timer stands in for it; the sprites are handed it as their clock) and
// the byte order the sheets are read in.
class ViewState
{
public:
    ViewState() : timer(VideoTimer::videoTimer), order(MFile::currentEndianness)
    {
        stepTimer.ResetTiming(videoTimerFixedStep);
        stepTimer.fixedStep = VideoTimer::kStandardStep;
        VideoTimer::videoTimer = &stepTimer;
        MFile::currentEndianness = MFile::hostEndianness;
    }
    ~ViewState()
    {
        VideoTimer::videoTimer = timer;
        MFile::currentEndianness = order;
    }

private:
    // Taken before stepTimer is made: a timer registers itself as the
    // process's timer when made, and clears it when destroyed.
    VideoTimer* timer;
    int32_t order;

public:
    VideoTimer stepTimer;
};

// A sheet of `frames` 8 x 8 frames in a row, played at `rate` frames per second.
std::unique_ptr<SpriteImage> AnimatedSheet(uint32_t loop, uint32_t first, uint32_t last, double rate,
                                           uint32_t frames = 8)
{
    std::vector<uint8_t> record = SpriteRecordBuilder(ResourceLayout::HostByteOrder())
                                      .Format(SpriteRecord::kRGBA)
                                      .Size(8 * frames, 8)
                                      .Grid(frames, 1)
                                      .Loop(loop)
                                      .Frames(first, last)
                                      .FrameRate(rate)
                                      .Fill({255, 255, 255, 255})
                                      .Build();
    auto image = std::make_unique<SpriteImage>();
    if (!image->InitializeFromMemory(record.data(), static_cast<uint32_t>(record.size())))
        return nullptr;
    return image;
}

// The view of the whole drawing surface, the world's origin at the screen's.
ViewTransform WholeSurface()
{
    ViewTransform view;
    view.SetVisibleArea(GLDrawingFixture::kSize, GLDrawingFixture::kSize);
    return view;
}

class BaseSpriteTest : public ::testing::Test
{
protected:
    ViewState state;
    ViewTransform view = WholeSurface();
};

TEST_F(BaseSpriteTest, StartsWithoutASheetOrClockAreRefused)
{
    BaseSprite sprite;
    EXPECT_FALSE(sprite.Initialize(nullptr, 10.0, 0.0, &state.stepTimer));
    EXPECT_EQ(sprite.active, 0);

    std::unique_ptr<SpriteImage> sheet = AnimatedSheet(0, 0, 3, 10.0);
    ASSERT_TRUE(sheet);
    ASSERT_NE(VideoTimer::videoTimer, nullptr) << "the program's clock is there, but it is not the sprite's";
    EXPECT_FALSE(sprite.Initialize(sheet.get(), 10.0, 0.0, nullptr));
    EXPECT_EQ(sprite.active, 0);
}

// The animation and the fall move by the clock the owner handed, whatever
// the program's clock's step is.
TEST_F(BaseSpriteTest, MovesByTheClockItWasHandedNotTheProgramsClock)
{
    std::unique_ptr<SpriteImage> sheet = AnimatedSheet(0, 0, 7, 10.0);
    ASSERT_TRUE(sheet);
    VideoTimer worldClock;
    worldClock.ResetTiming(videoTimerFixedStep);
    worldClock.fixedStep = 0.02;
    state.stepTimer.fixedStep = 0.25;
    ASSERT_EQ(VideoTimer::videoTimer, &state.stepTimer);
    BaseSprite sprite;
    ASSERT_TRUE(sprite.Initialize(sheet.get(), 64.0, 10.0, &worldClock));
    sprite.animating = 1;
    sprite.Update();
    EXPECT_NEAR(sprite.framePosition, 0.2, 1e-12) << "10 frames a second for 0.02 s";
    EXPECT_NEAR(sprite.fallSpeed, 10.0 + 0.02 * BaseSprite::kFallAcceleration, 1e-12);
    worldClock.fixedStep = 0.05;
    sprite.Update();
    EXPECT_NEAR(sprite.framePosition, 0.7, 1e-12) << "the step is read at each update";
}

TEST_F(BaseSpriteTest, StartStates)
{
    std::unique_ptr<SpriteImage> sheet = AnimatedSheet(0, 2, 5, 10.0);
    ASSERT_TRUE(sheet);
    if (!platform::PlatformGLContext::HasCurrentContext())
    {
        EXPECT_EQ(sheet->textureID, 0u) << "a metadata sheet is enough for a sprite";
    }
    struct
    {
        double height, fallSpeed;
        double expectHeight;
        int onGround, falling;
    } cases[] = {
        {0.0, 0.0, 0.0, 1, 0},
        {64.0, 0.0, 64.0, 0, 0},
        {64.0, 5.0, 64.0, 0, 1},
        {-3.0, 0.0, 0.0, 1, 0},
        {0.0, -2.0, 0.0, 0, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.height << " " << c.fallSpeed);
        BaseSprite sprite;
        ASSERT_TRUE(sprite.Initialize(sheet.get(), c.height, c.fallSpeed, &state.stepTimer));
        EXPECT_EQ(sprite.active, 1);
        EXPECT_DOUBLE_EQ(sprite.height, c.expectHeight);
        EXPECT_DOUBLE_EQ(sprite.baseHeight, c.height);
        EXPECT_EQ(sprite.onGround, c.onGround);
        EXPECT_EQ(sprite.falling, c.falling);
        EXPECT_DOUBLE_EQ(sprite.fallSpeed, c.fallSpeed);
        EXPECT_EQ(sprite.currentFrame, 2);
        EXPECT_DOUBLE_EQ(sprite.framePosition, 2.0);
        EXPECT_EQ(sprite.animating, 0);
        EXPECT_DOUBLE_EQ(sprite.HeightScale(), 1.0);
    }
}

TEST_F(BaseSpriteTest, HeightScaleFollowsTheHeight)
{
    std::unique_ptr<SpriteImage> sheet = AnimatedSheet(0, 0, 3, 10.0);
    ASSERT_TRUE(sheet);
    BaseSprite sprite;
    ASSERT_TRUE(sprite.Initialize(sheet.get(), 64.0, 0.0, &state.stepTimer));
    sprite.height = 32.0;
    EXPECT_DOUBLE_EQ(sprite.HeightScale(), 0.75);
    sprite.height = 192.0;
    EXPECT_DOUBLE_EQ(sprite.HeightScale(), 2.0);
    sprite.onGround = 1;
    EXPECT_DOUBLE_EQ(sprite.HeightScale(), 1.0);
}

TEST_F(BaseSpriteTest, LoopingAdvancesByRateAndStartsAgainAtTheFirstFrame)
{
    std::unique_ptr<SpriteImage> sheet = AnimatedSheet(0, 0, 3, 10.0);
    ASSERT_TRUE(sheet);
    BaseSprite sprite;
    ASSERT_TRUE(sprite.Initialize(sheet.get(), 0.0, 0.0, &state.stepTimer));
    sprite.animating = 1;
    sprite.Update();
    EXPECT_NEAR(sprite.framePosition, 0.1, 1e-12);
    int steps = 1;
    while (sprite.framePosition != 0.0 && steps < 100)
    {
        sprite.Update();
        ++steps;
        EXPECT_EQ(sprite.currentFrame, static_cast<uint16_t>(sprite.framePosition));
    }
    // Forty steps of 0.1 frame, give or take the rounding of the sum.
    EXPECT_GE(steps, 40);
    EXPECT_LE(steps, 41);
    EXPECT_EQ(sprite.currentFrame, 0);
}

TEST_F(BaseSpriteTest, LoopFormatsTurnAtTheEndsOfTheirRange)
{
    struct
    {
        uint32_t loop, first, last;
        double position, direction;
        double expectPosition, expectDirection;
        uint16_t expectFrame;
    } cases[] = {
        {0, 0, 3, 3.95, 1, 0.0, 1, 0},    // looping: the fraction is dropped
        {1, 0, 3, 3.95, 1, 2.95, -1, 2},  // back and forth, at the top
        {1, 0, 3, 0.05, -1, 1.05, 1, 1},  // back and forth, at the bottom
        {1, 2, 5, 2.05, -1, 3.05, 1, 3},
        {1, 2, 5, 3.0, 1, 3.1, 1, 3},     // in between: just moves
        {2, 2, 5, 2.05, 1, 5.99, 1, 5},   // reverse looping
        {2, 2, 5, 4.0, 1, 3.9, 1, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " from " << c.position);
        std::unique_ptr<SpriteImage> sheet = AnimatedSheet(c.loop, c.first, c.last, 10.0);
        ASSERT_TRUE(sheet);
        BaseSprite sprite;
        ASSERT_TRUE(sprite.Initialize(sheet.get(), 0.0, 0.0, &state.stepTimer));
        sprite.animating = 1;
        sprite.framePosition = c.position;
        sprite.frameDirection = c.direction;
        sprite.Update();
        EXPECT_NEAR(sprite.framePosition, c.expectPosition, 1e-9);
        EXPECT_EQ(sprite.frameDirection, c.expectDirection);
        EXPECT_EQ(sprite.currentFrame, c.expectFrame);
    }
}

TEST_F(BaseSpriteTest, AnimatesOnlyWhileAnimatingIsOne)
{
    std::unique_ptr<SpriteImage> sheet = AnimatedSheet(0, 0, 3, 10.0);
    ASSERT_TRUE(sheet);
    for (int32_t flag : {0, 2, -1})
    {
        BaseSprite sprite;
        ASSERT_TRUE(sprite.Initialize(sheet.get(), 0.0, 0.0, &state.stepTimer));
        sprite.animating = flag;
        sprite.framePosition = 1.5;
        sprite.currentFrame = 1;
        for (int i = 0; i < 10; ++i)
            sprite.Update();
        EXPECT_DOUBLE_EQ(sprite.framePosition, 1.5);
        EXPECT_EQ(sprite.currentFrame, 1);
    }
}

TEST_F(BaseSpriteTest, RealTimeStepsUseTheFrameTime)
{
    std::unique_ptr<SpriteImage> sheet = AnimatedSheet(0, 0, 7, 10.0);
    ASSERT_TRUE(sheet);
    state.stepTimer.mode = videoTimerRealTime;
    state.stepTimer.frameTime = 0.05;
    BaseSprite sprite;
    ASSERT_TRUE(sprite.Initialize(sheet.get(), 0.0, 0.0, &state.stepTimer));
    sprite.animating = 1;
    sprite.Update();
    EXPECT_NEAR(sprite.framePosition, 0.5, 1e-12);
}

TEST_F(BaseSpriteTest, FallAcceleratesAndLandingEndsTheSprite)
{
    std::unique_ptr<SpriteImage> sheet = AnimatedSheet(0, 0, 3, 10.0);
    ASSERT_TRUE(sheet);
    BaseSprite sprite;
    ASSERT_TRUE(sprite.Initialize(sheet.get(), 64.0, 10.0, &state.stepTimer));
    sprite.Update();
    EXPECT_NEAR(sprite.fallSpeed, 10.48, 1e-12);
    EXPECT_NEAR(sprite.height, 64.0 - 0.1048, 1e-12);
    EXPECT_EQ(sprite.active, 1);
    int steps = 1;
    while (sprite.active && steps < 10000)
    {
        EXPECT_GT(sprite.height, 0.0);
        sprite.Update();
        ++steps;
    }
    EXPECT_LT(steps, 10000);
    EXPECT_EQ(sprite.height, 0.0);
    EXPECT_EQ(sprite.active, 0);
    EXPECT_EQ(sprite.onGround, 1);
    EXPECT_EQ(sprite.falling, 0);
    // A landed sprite stays where it is.
    sprite.Update();
    EXPECT_EQ(sprite.height, 0.0);
}

TEST_F(BaseSpriteTest, VisibilityIsStrictAtEveryEdge)
{
    // The visible area is 0 ... 64 both ways; radius 10.
    struct
    {
        double x, y;
        bool visible;
    } cases[] = {
        {32, 32, true},   {-10, 32, false}, {-9.99, 32, true}, {74, 32, false}, {73.99, 32, true},
        {32, -10, false}, {32, -9.99, true}, {32, 74, false},  {32, 73.99, true}, {-50, -50, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BaseSprite::IsVisible(view, c.x, c.y, 10.0), c.visible) << c.x << ", " << c.y;
}

TEST_F(BaseSpriteTest, ScreenPointFollowsTheView)
{
    BaseSprite sprite;
    sprite.x = 500;
    sprite.y = 300;
    view.shipTargetX = 480;
    view.shipTargetY = 310;
    view.shipTargetDisplayX = 20;
    view.shipTargetDisplayY = 40;
    EXPECT_DOUBLE_EQ(sprite.ScreenX(view), 40);
    EXPECT_DOUBLE_EQ(sprite.ScreenY(view), 30);
}

// Draws read back: 16 x 16 white sheets over a grey background.
class BaseSpriteDrawTest : public GLDrawingFixture
{
protected:
    void SetUp() override
    {
        GLDrawingFixture::SetUp();
        if (IsSkipped())
            return;
        sheet = LoadSheet(HostSheet().Format(SpriteRecord::kRGBA).Size(16, 16).Fill({255, 255, 255, 255}));
        ASSERT_TRUE(sheet);
        ClearTo(100, 100, 100);
    }

    // Whether the pixel shows the white sprite, the grey background or the shadow.
    static bool White(int x, int y) { return SameColor(ReadPixel(x, y), 255, 255, 255); }
    static bool Grey(int x, int y) { return SameColor(ReadPixel(x, y), 100, 100, 100); }
    static bool Shadowed(int x, int y) { return SameColor(ReadPixel(x, y), 50, 50, 50); }

    ViewState state;
    ViewTransform view = WholeSurface();
    std::unique_ptr<SpriteImage> sheet;
};

TEST_F(BaseSpriteDrawTest, DrawsAtTheViewPointAndHeightScale)
{
    BaseSprite sprite;
    ASSERT_TRUE(sprite.Initialize(sheet.get(), 64.0, 0.0, &state.stepTimer));
    sprite.x = 1000 + 32;
    sprite.y = 2000 + 32;
    view.shipTargetX = 1000;
    view.shipTargetY = 2000;
    sprite.height = 32.0; // scale 0.75: a 12 x 12 quad
    sprite.Draw(view);
    EXPECT_TRUE(White(32 + 5, 32));
    EXPECT_TRUE(Grey(32 + 7, 32));
    EXPECT_TRUE(White(32, 32 - 5));
    EXPECT_TRUE(Grey(32, 32 - 7));
}

TEST_F(BaseSpriteDrawTest, ShadowLiesRightAndBelowAtGroundSize)
{
    BaseSprite sprite;
    ASSERT_TRUE(sprite.Initialize(sheet.get(), 32.0, 0.0, &state.stepTimer));
    sprite.x = 20;
    sprite.y = 44;
    sprite.height = 16.0;
    // Shadow at (36, 28), scale 1 - 32 / 128 = 0.75: a 12 x 12 silhouette at half strength.
    sprite.DrawShadow(view);
    EXPECT_TRUE(Shadowed(36, 28));
    EXPECT_TRUE(Shadowed(36 + 5, 28 - 5));
    EXPECT_TRUE(Grey(36 + 7, 28));
    EXPECT_TRUE(Grey(20, 44)) << "the shadow draw does not draw the sprite";

    // Half the alpha factor, half the darkening: 100 x (1 - 0.25).
    ClearTo(100, 100, 100);
    sprite.DrawShadow(view, 0.5);
    EXPECT_TRUE(SameColor(ReadPixel(36, 28), 75, 75, 75));
}

TEST_F(BaseSpriteDrawTest, NothingIsDrawnWhenInactiveGroundedOffScreenOrLanded)
{
    BaseSprite sprite;
    ASSERT_TRUE(sprite.Initialize(sheet.get(), 0.0, 0.0, &state.stepTimer));
    sprite.x = 32;
    sprite.y = 32;
    sprite.DrawShadow(view); // height 0: no shadow
    EXPECT_TRUE(Grey(32, 32));

    sprite.active = 0;
    sprite.Draw(view);
    sprite.Draw(view, PlayFieldNormal, 1.0);
    sprite.DrawScaled(view, 2.0, 2.0);
    EXPECT_TRUE(Grey(32, 32));

    // The on-screen draws take no notice of the active flag or the view.
    sprite.DrawOnScreen();
    EXPECT_TRUE(White(32, 32));

    // Far off the visible area: culled before anything reaches OpenGL.
    ClearTo(100, 100, 100);
    sprite.active = 1;
    view.shipTargetX = 5000;
    sprite.Draw(view);
    EXPECT_TRUE(Grey(32, 32));
    sprite.DrawOnScreen(40.0, 40.0);
    EXPECT_TRUE(White(40, 40));
}

TEST_F(BaseSpriteDrawTest, ScaledAndColourModeDraws)
{
    BaseSprite sprite;
    ASSERT_TRUE(sprite.Initialize(sheet.get(), 0.0, 0.0, &state.stepTimer));
    sprite.x = 32;
    sprite.y = 32;
    sprite.DrawScaled(view, 2.0, 0.5); // 32 x 8
    EXPECT_TRUE(White(32 + 14, 32));
    EXPECT_TRUE(Grey(32, 32 + 6));

    ClearTo(100, 100, 100);
    sprite.Draw(view, PlayFieldShadow, 0.5);
    EXPECT_TRUE(Shadowed(32, 32));

    ClearTo(100, 100, 100);
    sprite.DrawOnScreenScaled(0.5, 2.0, PlayFieldFade, 1.0); // fully faded
    EXPECT_TRUE(Grey(32, 32 + 12));
    sprite.DrawOnScreenScaled(0.5, 2.0);
    EXPECT_TRUE(White(32, 32 + 12));
    EXPECT_TRUE(Grey(32 + 6, 32));
}

} // namespace
