/*
 * Checks how the drawing buffer turns drawable and game sizes into a view, maps display points to
 * game points, and guards its context's life cycle. The arithmetic tests write the inputs straight
 * into a GLBuffer's fields and need no OpenGL, while the context tests start a real one and skip
 * themselves if that fails. The static GLBuffer::glBuffer pointer is shared state: making a local
 * buffer redirects it, so tests that make one put it back. The fixture works on the program's own
 * glBuffer and takes its context down after each test.
 */
#include "GLBuffer.h"

#include "LogCapture.h"
#include "MWindow.h"
#include "MGLProperties.h"
#include "SavedGlobals.h"
#include "ViewTransform.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <SDL.h>

namespace {

// Filled by position in the case tables, so the order of the flags matters: {true, false, false}
// is a full-screen stretch.
struct Mode
{
    bool scale, squarePixels, inWindow;
};

// Sets what ComputeViewingParameters reads without going through Initialize, so no display, window
// or context is needed. The drawable size is narrowed to 16 bits, so cases must stay within 32767.
void Project(GLBuffer& buffer, int dw, int dh, Mode mode, uint32_t gw = 1024, uint32_t gh = 768)
{
    buffer.gameAreaWidth = gw;
    buffer.gameAreaHeight = gh;
    buffer.drawableWidth = static_cast<int16_t>(dw);
    buffer.drawableHeight = static_cast<int16_t>(dh);
    buffer.scaleGraphics = mode.scale;
    buffer.useSquarePixels = mode.squarePixels;
    buffer.runInWindow = mode.inWindow;
    buffer.ComputeViewingParameters();
}

// For the wider fit the scale is 900 / 768 = 1.171875, so 1440 pixels show 1228.8 game units. The
// spare 204.8 is split into 102.4 a side, which is 120 pixels. The taller fit has scale 1280 /
// 1024 = 1.25 and shows 819.2 units of height, leaving 25.6 units or 32 pixels above and below.
TEST(GLBufferTest, ProjectionWithoutAWindow)
{
    struct Case
    {
        const char* what;
        int dw, dh;
        Mode mode;
        double left, right, bottom, top;
        // These edges are drawable pixels counted down from the top, whereas the view edges above
        // are game units with y growing upward.
        int16_t areaLeft, areaTop, areaRight, areaBottom;
        int32_t scissor;
    };
    const Case cases[] = {
        {"fit, wider", 1440, 900, {true, true, false}, -102.4, 1126.4, 0, 768, 120, 0, 1320, 900, 0},
        {"fit, taller", 1280, 1024, {true, true, false}, 0, 1024, -25.6, 793.6, 0, 32, 1280, 992, 0},
        {"fit, same aspect", 2048, 1536, {true, true, false}, 0, 1024, 0, 768, 0, 0, 2048, 1536, 0},
        {"stretch", 1440, 900, {true, false, false}, 0, 1024, 0, 768, 0, 0, 1440, 900, 0},
        {"one to one", 1280, 1024, {false, false, false}, -128, 1152, -128, 896, 128, 128, 1152, 896, 1},
        {"one to one in a window", 1280, 1024, {false, false, true}, -128, 1152, -128, 896, 128, 128, 1152, 896, 0},
        {"one to one, exact size", 1024, 768, {false, false, false}, 0, 1024, 0, 768, 0, 0, 1024, 768, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GLBuffer buffer;
        Project(buffer, c.dw, c.dh, c.mode);
        EXPECT_NEAR(buffer.viewLeft, c.left, 1e-9);
        EXPECT_NEAR(buffer.viewRight, c.right, 1e-9);
        EXPECT_NEAR(buffer.viewBottom, c.bottom, 1e-9);
        EXPECT_NEAR(buffer.viewTop, c.top, 1e-9);
        EXPECT_EQ(buffer.gameAreaLeft, c.areaLeft);
        EXPECT_EQ(buffer.gameAreaTop, c.areaTop);
        EXPECT_EQ(buffer.gameAreaRight, c.areaRight);
        EXPECT_EQ(buffer.gameAreaBottom, c.areaBottom);
        EXPECT_EQ(buffer.scissorActive, c.scissor);
        // Only one case expects the scissor, so its box is written out here: a corner and a size,
        // not four edges. Another scissored case with other sizes would need its own expected box.
        if (c.scissor)
        {
            EXPECT_EQ(buffer.scissorBox[0], 128);
            EXPECT_EQ(buffer.scissorBox[1], 128);
            EXPECT_EQ(buffer.scissorBox[2], 1024);
            EXPECT_EQ(buffer.scissorBox[3], 768);
        }
        // The view always covers the game area.
        EXPECT_LE(buffer.viewLeft, 0.0);
        EXPECT_GE(buffer.viewRight, 1024.0);
        EXPECT_LE(buffer.viewBottom, 0.0);
        EXPECT_GE(buffer.viewTop, 768.0);
    }
    // The buffers made in the loop redirected the static pointer and no longer exist. The checks
    // above are EXPECTs, which do not return; a failing ASSERT would leave the test before this
    // line.
    GLBuffer::glBuffer = &glBuffer;
}

// The game area's corner is subtracted first, then the scale is undone: (720 - 120) / 1.171875 =
// 512 and 450 / 1.171875 = 384. Left of the area, -120 / 1.171875 = -102.4 becomes -102, so points
// in the band come out negative instead of being clamped.
TEST(GLBufferTest, DisplayToGameCoordinates)
{
    struct Case
    {
        int dw, dh;
        Mode mode;
        int32_t x, y;
        int16_t gameX, gameY;
    };
    const Case cases[] = {
        {1440, 900, {true, true, false}, 120, 0, 0, 0},     // the game area's top-left corner
        {1440, 900, {true, true, false}, 720, 450, 512, 384},
        {1440, 900, {true, true, false}, 0, 0, -102, 0},    // in the spare band
        {1280, 1024, {false, false, false}, 128, 128, 0, 0},
        {1280, 1024, {false, false, false}, 1152, 896, 1024, 768},
        {1280, 1024, {true, true, false}, 640, 992, 512, 768}, // y is not flipped
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.dw << "x" << c.dh << " at " << c.x << "," << c.y);
        GLBuffer buffer;
        Project(buffer, c.dw, c.dh, c.mode);
        // Starting at 1 makes an output that was never written differ from an expected 0.
        int16_t gx = 1, gy = 1;
        buffer.ConvertDisplayToGameCoordinates(c.x, c.y, &gx, &gy);
        EXPECT_EQ(gx, c.gameX);
        EXPECT_EQ(gy, c.gameY);
    }
    GLBuffer buffer; // no projection yet: no division by zero
    int16_t gx = 1, gy = 1;
    buffer.ConvertDisplayToGameCoordinates(10, 10, &gx, &gy);
    EXPECT_EQ(gx, 0);
    GLBuffer::glBuffer = &glBuffer;
}

// One log capture serves the whole test because each refusal is looked up by its own message.
TEST(GLBufferTest, StateRulesWithoutAContext)
{
    GLBuffer buffer;
    LogCapture log;
    EXPECT_FALSE(buffer.EnableVBLSynch());
    EXPECT_TRUE(log.Contains("The OpenGL buffer object is not initialized."));
    EXPECT_FALSE(buffer.DisableContext());
    EXPECT_FALSE(buffer.GetWindowParameters());
    EXPECT_TRUE(log.Contains("The window reference is still NULL."));
    ViewTransform untouched;
    EXPECT_FALSE(buffer.SetBufferRectangle(untouched, 0, 0, 0, 10));
    EXPECT_EQ(untouched, ViewTransform{}) << "a refused rectangle leaves the view as it was";
    // The flag reads 1 even after a refusal, so it does not tell whether a rectangle was accepted.
    EXPECT_EQ(buffer.bufferRectangleActive, 1);
    EXPECT_TRUE(log.Contains("Buffer width or height are less than 1."));
    platform::PlatformDisplay display;
    EXPECT_FALSE(buffer.Initialize(nullptr, nullptr, 1024, 768, 1024, 768, 0, false, true, true, true, false, false));
    EXPECT_TRUE(log.Contains("The graphics device handle submitted was NULL."));
    // A null window is refused with these windowed flags, while the fixture below passes one with
    // full-screen flags and expects a start.
    EXPECT_FALSE(buffer.Initialize(&display, nullptr, 1024, 768, 1024, 768, 0, false, true, true, false, true, false));
    EXPECT_TRUE(log.Contains("The window reference submitted was NULL."));
    EXPECT_EQ(buffer.initialized, 0);
    GLBuffer::glBuffer = &glBuffer;
}

// The drawing context on SDL's offscreen driver, full screen.
class GLBufferContextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::PlatformGLContext::KeepDriverLoaded();
        if (!glBuffer.Initialize(&display, nullptr, 1024, 768, 1024, 768, 0, false, true, true, true, false, false))
            GTEST_SKIP() << "No OpenGL context: " << platform::PlatformGLContext::LastError();
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after SetUp has skipped, and a test may have destroyed the
        // context itself, so there may be nothing to destroy here.
        if (glBuffer.initialized)
            glBuffer.DestroyContext();
    }
    platform::PlatformDisplay display;
};

TEST_F(GLBufferContextTest, DrawsOnlyWhileItsWindowCanBeSeen)
{
    EXPECT_TRUE(glBuffer.CanDraw());
    // Fetched while the context is current, since SDL reports the window of the current context
    // and DisableContext releases it.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_HideWindow(window);
    EXPECT_FALSE(glBuffer.CanDraw());
    SDL_ShowWindow(window);
    EXPECT_TRUE(glBuffer.CanDraw());
    // The window is visible again at this point, so the refusal that follows comes from the
    // disabled context alone.
    ASSERT_TRUE(glBuffer.DisableContext());
    EXPECT_FALSE(glBuffer.CanDraw());
    ASSERT_TRUE(glBuffer.EnableContext());
    EXPECT_TRUE(glBuffer.CanDraw());
}

// The steps build on one another: start, refused second start, disable and enable, rectangle,
// drawing, destruction. Moving one changes the state the later checks rely on.
TEST_F(GLBufferContextTest, InitializesLoadsTheProjectionAndChangesState)
{
    EXPECT_EQ(glBuffer.initialized, 1);
    EXPECT_EQ(glBuffer.contextDisabled, 0);
    EXPECT_GT(glBuffer.drawableWidth, 0);
    EXPECT_GT(glBuffer.drawableHeight, 0);
    EXPECT_GT(glBuffer.videoMemoryMB, 0.0);
    EXPECT_DOUBLE_EQ(glBuffer.displayScaleX, 1.0);
    EXPECT_EQ(mGLProperties.initialized, 1);
    EXPECT_EQ(glBuffer.hasMultitexture, glBuffer.IsExtensionSupported("GL_ARB_multitexture") ? 1 : 0);
    // Extension names must match whole. A plain substring search would accept this prefix of a
    // longer name.
    EXPECT_FALSE(glBuffer.IsExtensionSupported("GL_ARB"));
    EXPECT_FALSE(glBuffer.IsExtensionSupported("GL_ARB_multitexture GL_ARB_multitexture"));

    GLdouble matrix[16];
    glGetDoublev(GL_PROJECTION_MATRIX, matrix);
    const double width = glBuffer.viewRight - glBuffer.viewLeft;
    // The first element of an orthographic matrix is 2 / (right - left), so a view 1024 units wide
    // gives about 0.00195.
    EXPECT_NEAR(matrix[0], 2.0 / width, 1e-6);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], glBuffer.drawableWidth);
    EXPECT_EQ(viewport[3], glBuffer.drawableHeight);

    // A second start is refused, but the new values are recorded.
    LogCapture log;
    EXPECT_FALSE(glBuffer.Initialize(&display, nullptr, 800, 600, 1024, 768, 0, false, false, false, true, false, false));
    EXPECT_TRUE(log.Contains("The OpenGL buffer has already been initialized."));
    EXPECT_EQ(glBuffer.gameAreaWidth, 800u);
    // Puts back the values that belong to the context still running, as the refused call has
    // overwritten the recorded ones.
    glBuffer.gameAreaWidth = 1024;
    glBuffer.gameAreaHeight = 768;
    glBuffer.scaleGraphics = glBuffer.useSquarePixels = 1;

    EXPECT_TRUE(glBuffer.EnableVBLSynch());
    EXPECT_TRUE(glBuffer.DisableVBLSynch());
    // Enabling is valid only after a successful disable, and a second disable in a row is refused
    // as well.
    EXPECT_FALSE(glBuffer.EnableContext());
    EXPECT_TRUE(log.Contains("The OpenGL buffer object was never disabled."));
    EXPECT_TRUE(glBuffer.DisableContext());
    EXPECT_FALSE(platform::PlatformGLContext::HasCurrentContext());
    EXPECT_FALSE(glBuffer.DisableContext());
    EXPECT_FALSE(glBuffer.EnableVBLSynch());
    EXPECT_TRUE(glBuffer.EnableContext());
    EXPECT_TRUE(platform::PlatformGLContext::HasCurrentContext());

    ViewTransform view;
    view.shipTargetX = 300.0;
    EXPECT_TRUE(glBuffer.SetBufferRectangle(view, 10, 20, 200, 100));
    // The rectangle is given from the top but OpenGL counts from the bottom. On a drawable 768
    // high, 768 - 20 - 100 = 648.
    EXPECT_EQ(glBuffer.bufferRectangle[1], glBuffer.drawableHeight - 20 - 100);
    EXPECT_DOUBLE_EQ(view.visibleAreaLeft, 0.0);
    EXPECT_DOUBLE_EQ(view.visibleAreaRight, 200.0);
    EXPECT_DOUBLE_EQ(view.visibleAreaTop, 100.0);
    EXPECT_DOUBLE_EQ(view.visibleAreaHalfHeight, 50.0);
    EXPECT_DOUBLE_EQ(view.shipTargetX, 300.0) << "the point followed is not the rectangle's";
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 10);
    EXPECT_EQ(viewport[2], 200);

    // Drawing into the context reaches the drawable.
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    // Reads a point inside the rectangle, which spans x from 10 to 210. It has to come before
    // SwapBuffers, after which the back buffer's contents are undefined.
    glReadPixels(50, glBuffer.bufferRectangle[1] + 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[1], 255);
    glBuffer.SwapBuffers();

    // Destroying leaves the buffer marked both uninitialized and disabled, so a second call is
    // refused and TearDown finds nothing to do.
    EXPECT_TRUE(glBuffer.DestroyContext());
    EXPECT_EQ(glBuffer.initialized, 0);
    EXPECT_EQ(glBuffer.contextDisabled, 1);
    EXPECT_FALSE(glBuffer.DestroyContext());
}

// The leftover room is halved before the origin is added: 1280 + (1920 - 800) / 2 = 1840. Integer
// division turns -1 / 2 into 0, where rounding down would give -1 and shift the window off the
// screen's edge.
TEST(GLBufferTest, AWindowStandsCentredOnItsDisplay)
{
    struct Case
    {
        int origin, extent, size, start;
    };
    const Case cases[] = {
        {0, 1280, 1024, 128},   // a 1024 x 768 window on a 1280 x 1024 screen: (128, 128)
        {0, 1024, 768, 128},
        {0, 1024, 1024, 0},     // as wide as the screen
        {0, 1023, 1024, 0},     // half a pixel left is truncated toward zero
        {0, 1020, 1024, -2},    // wider than the screen: it starts left of it
        {1280, 1920, 800, 1840}, // a second display right of the first
        {-768, 768, 600, -684},  // a display above the first
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::CentredOrigin(c.origin, c.extent, c.size), c.start)
            << c.origin << " + (" << c.extent << " - " << c.size << ") / 2";
}

// The drawing context in a window, on the first display.
TEST(GLBufferWindowTest, TheGameWindowOpensCentredOnTheChosenDisplay)
{
    platform::PlatformGLContext::KeepDriverLoaded();
    platform::PlatformDisplay display;
    MWindow gameWindow;
    ASSERT_TRUE(gameWindow.Initialize());
    // A buffer names itself the program's when made; the shared one is put
    // back when this one goes.
    SavedGlobals saved(GLBuffer::glBuffer);
    // Must be declared after the saved pointer: that way the old value is captured before this
    // buffer replaces it, and is restored after the buffer is destroyed, on the skipping paths
    // too.
    GLBuffer buffer;
    if (!buffer.Initialize(&display, &gameWindow, 320, 200, 320, 200, 0, false, true, true, false, true, false))
        GTEST_SKIP() << "No OpenGL context: " << platform::PlatformGLContext::LastError();
    SDL_Rect bounds{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0) << SDL_GetError();
    if (bounds.w < 320 || bounds.h < 200)
    {
        // There is no fixture here to take the context down, so it is destroyed before the skip
        // returns.
        buffer.DestroyContext();
        GTEST_SKIP() << "The display is smaller than the window";
    }
    // Half the room left over on each axis, past the display's corner.
    EXPECT_EQ(buffer.drawableX, bounds.x + (bounds.w - 320) / 2);
    EXPECT_EQ(buffer.drawableY, bounds.y + (bounds.h - 200) / 2);
    EXPECT_EQ(buffer.drawableWidth, 320);
    EXPECT_EQ(buffer.drawableHeight, 200);
    EXPECT_TRUE(buffer.DestroyContext());
}

} // namespace
