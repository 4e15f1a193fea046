// The free drawing helpers read back from a real context: filled shapes and
// their blending, erasing, the built-in bitmap font in display lists, the log
// lines of the error helpers, and the window copy that the window keeps showing.
#include "GLUtilities.h"

#include "GLBuffer.h"
#include "GLDrawingFixture.h"
#include "GLTestContext.h"
#include "LogCapture.h"
#include "MWindow.h"
#include "PlatformWindow.h"
#include "SavedGlobals.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class GLUtilitiesTest : public GLDrawingFixture
{
};

TEST_F(GLUtilitiesTest, FillRectangleBlendsPremultipliedOrDrawsOpaque)
{
    struct
    {
        double red, green, blue, alpha;
        int expected[3];
    } cases[] = {
        {0.0, 0.0, 0.0, 0.8, {20, 40, 51}},    // darkens to 20 %
        {0.5, 0.0, 0.0, 0.5, {178, 100, 128}}, // colour + half of what was there
        {0.2, 0.6, 1.0, 0.0, {51, 153, 255}},  // alpha 0: opaque in its colour
        {0.2, 0.6, 1.0, -1.0, {51, 153, 255}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.alpha);
        ClearTo(100, 200, 255);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glDisable(GL_TEXTURE_2D);
        FillRectangle(10, 10, 30, 20, c.red, c.green, c.blue, c.alpha);
        EXPECT_TRUE(SameColor(ReadPixel(20, 15), c.expected[0], c.expected[1], c.expected[2]));
        EXPECT_TRUE(SameColor(ReadPixel(20, 25), 100, 200, 255)) << "outside";
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    }
}

TEST_F(GLUtilitiesTest, FillTriangleCoversItsCorners)
{
    FillTriangle(0, 0, 40, 0, 0, 40, 1.0, 1.0, 1.0, 0.0);
    EXPECT_TRUE(SameColor(ReadPixel(5, 5), 255, 255, 255));
    EXPECT_TRUE(SameColor(ReadPixel(30, 30), 0, 0, 0));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(GLUtilitiesTest, ErasingWritesTransparentBlackAndLeavesBlending)
{
    glDisable(GL_BLEND);
    ClearTo(100, 100, 100);
    EraseRectangle(8.0, 8.0, 8.0, 8.0);
    EXPECT_TRUE(SameColor(ReadPixel(12, 12), 0, 0, 0));
    EXPECT_TRUE(SameColor(ReadPixel(20, 12), 100, 100, 100));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    Rect r;
    r.left = 30;
    r.right = 40;
    r.bottom = 30;
    r.top = 50;
    EraseRectangle(r);
    EXPECT_TRUE(SameColor(ReadPixel(35, 45), 0, 0, 0));
    EXPECT_TRUE(SameColor(ReadPixel(35, 55), 100, 100, 100));

    // ClearScreen covers its fixed area, here all of the 64 x 64 view.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ClearTo(100, 100, 100);
    ClearScreen();
    EXPECT_TRUE(SameColor(ReadPixel(63, 63), 100, 100, 100)) << "transparent black blended over";
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

// Counts lit pixels in a cell of the framebuffer.
int LitPixels(int left, int bottom, int width, int height)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * height * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    int lit = 0;
    for (size_t i = 0; i < bytes.size(); i += 4)
        lit += bytes[i] > 128;
    return lit;
}

TEST_F(GLUtilitiesTest, BitmapFontDrawsGlyphsAndAdvances)
{
    platform::PlatformGLContext stand;
    const uint32_t base = BuildFontGL(&stand, 0, 0, 12);
    ASSERT_NE(base, 0u);
    glDisable(GL_TEXTURE_2D);
    glColor3d(1.0, 1.0, 1.0);
    glRasterPos2d(8, 20);
    const unsigned char text[] = {3, 'H', ' ', 'I'};
    DrawPStringGL(text, base);
    EXPECT_GT(LitPixels(8, 19, 8, 9), 5) << "H";
    EXPECT_EQ(LitPixels(16, 19, 8, 9), 0) << "space";
    EXPECT_GT(LitPixels(24, 19, 8, 9), 3) << "I";
    GLdouble raster[4] = {};
    glGetDoublev(GL_CURRENT_RASTER_POSITION, raster);
    EXPECT_DOUBLE_EQ(raster[0], 8 + 3 * kBitmapFontCellWidth);

    // An empty text calls nothing; a code without a glyph only advances.
    const unsigned char empty[] = {0};
    glRasterPos2d(8, 40);
    DrawPStringGL(empty, base);
    DrawCStringGL("\xC8", base);
    glGetDoublev(GL_CURRENT_RASTER_POSITION, raster);
    EXPECT_DOUBLE_EQ(raster[0], 8 + kBitmapFontCellWidth);
    EXPECT_EQ(LitPixels(0, 36, 64, 12), 0);

    DrawCStringGL("AB", base);
    EXPECT_GT(LitPixels(16, 39, 16, 9), 8);

    LogCapture log;
    DeleteFontGL(base);
    EXPECT_TRUE(log.Contains("Deleting the OpenGL font."));
    EXPECT_TRUE(log.Contains("Successfully deleted the OpenGL font."));
    EXPECT_FALSE(glIsList(base + 'H'));
    glEnable(GL_TEXTURE_2D);
}

TEST_F(GLUtilitiesTest, FontThatCannotBeMadeReservesNothing)
{
    platform::PlatformGLContext stand;
    const GLuint before = glGenLists(1);
    glDeleteLists(before, 1);
    EXPECT_EQ(BuildFontGL(&stand, 0, 0, 0), 0u);
    EXPECT_EQ(BuildFontGL(nullptr, 0, 0, 12), 0u);
    // Names are handed out upwards: whatever a failed build reserved would follow.
    for (GLuint name = before; name < before + 512; ++name)
        ASSERT_FALSE(glIsList(name)) << "list " << name << " left reserved";
}

TEST(GLUtilitiesLogTest, ReportErrorCutsLongTextAndKeepsTheLineEnd)
{
    LogCapture log;
    ReportError("lost the texture");
    EXPECT_TRUE(log.Contains("Error: lost the texture\n"));
    const std::string longText(5000, 'x');
    ReportError(longText.c_str());
    const std::string content = log.Content();
    const size_t at = content.find("Error: xxx");
    ASSERT_NE(at, std::string::npos);
    const size_t end = content.find('\n', at);
    EXPECT_LT(end - at, 300u) << "cut to the work buffer";
    ReportError(nullptr);
    EXPECT_TRUE(log.Contains("Error: \n"));
}

TEST(GLUtilitiesLogTest, ContextErrorWithoutAPendingOne)
{
    platform::PlatformGLContext::ClearLastError();
    LogCapture log;
    EXPECT_EQ(ReportAGLError(), 0);
    EXPECT_TRUE(log.Contains("No AGL error found."));
}

TEST(GLUtilitiesLogTest, WindowCopyWithoutADrawingContextReadsNothingAndPlaceholdersDoNothing)
{
    LogCapture log;
    MWindow window;
    SavedGlobals saved(GLBuffer::glBuffer);
    GLBuffer::glBuffer = nullptr;
    CopyContentsToWindow(window);
    // A buffer names itself the program's when made.
    GLBuffer unmade;
    CopyContentsToWindow(window);
    EXPECT_EQ(log.Count("There is no drawn frame to copy into the window."), 2u);
    EXPECT_FALSE(DrawOpenGLBackground(3));
    AddProgressIcon();
    BuildOverlayTable();
    BuildOverlayVector();
}

// The window copy on SDL's offscreen driver, whose drawable keeps what was
// drawn last (a swap changes nothing): a game area of odd height, so that
// the middle row stays in place while the others trade.
class WindowCopyTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 48, kHeight = 33;

    void SetUp() override
    {
        platform::PlatformGLContext::KeepDriverLoaded();
        GLTestContext::Release();
        ASSERT_TRUE(window.Initialize());
        buffer = std::make_unique<GLBuffer>();
        if (!buffer->Initialize(&display, &window, kWidth, kHeight, kWidth, kHeight, 0, false, true, true, false, true,
                                false))
            GTEST_SKIP() << "No OpenGL context: " << platform::PlatformGLContext::LastError();
        windowNumber = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    }
    void TearDown() override
    {
        if (window.handlerRef != nullptr)
            window.DisableWindow();
        if (buffer != nullptr && buffer->initialized)
            buffer->DestroyContext();
        buffer.reset();
    }

    // A colour of its own for each pixel, rows from the bottom.
    static uint8_t Channel(int x, int y, int channel)
    {
        const int values[4] = {x * 5, y * 7, 255 - x * 3 - y, 255};
        return static_cast<uint8_t>(values[channel]);
    }
    static void DrawPattern()
    {
        std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                for (int c = 0; c < 4; ++c)
                    pixels[(static_cast<size_t>(y) * kWidth + x) * 4 + c] = Channel(x, y, c);
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glRasterPos2f(-1.0f, -1.0f);
        glDrawPixels(kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glPopAttrib();
    }
    static void Scribble()
    {
        glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glPopAttrib();
    }
    // The pixels that differ from the pattern (red, green, blue).
    static int PixelsOffThePattern()
    {
        std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int off = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                for (int c = 0; c < 3; ++c)
                    if (pixels[(static_cast<size_t>(y) * kWidth + x) * 4 + c] != Channel(x, y, c))
                    {
                        ++off;
                        break;
                    }
        return off;
    }
    // The window system asks for the window to be drawn again.
    void Expose() const
    {
        SDL_Event exposed{};
        exposed.type = SDL_WINDOWEVENT;
        exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
        exposed.window.windowID = windowNumber;
        ASSERT_EQ(SDL_PushEvent(&exposed), 1) << SDL_GetError();
        platform::DispatchPendingEvents();
    }

    SavedGlobals saved{GLBuffer::glBuffer};
    platform::PlatformDisplay display;
    MWindow window;
    std::unique_ptr<GLBuffer> buffer;
    uint32_t windowNumber = 0;
};

// Copied, the frame is what the window shows while the context is disabled,
// each time the window is uncovered; once the context is enabled again the
// game's drawing stays.
TEST_F(WindowCopyTest, TheWindowShowsTheCopiedFrameUntilTheContextIsEnabledAgain)
{
    for (const bool bound : {false, true})
    {
        SCOPED_TRACE(bound ? "the window bound to the context's" : "a window not bound yet");
        if (bound)
        {
            ASSERT_TRUE(window.InitializeWindow(buffer->ContextWindow()));
        }
        LogCapture log;
        DrawPattern();
        buffer->SwapBuffers();
        ASSERT_EQ(PixelsOffThePattern(), 0);
        CopyContentsToWindow(window);
        EXPECT_FALSE(log.Contains("could not be copied")) << log.Content();
        EXPECT_EQ(PixelsOffThePattern(), 0) << "the copy shows the same frame";

        Scribble();
        ASSERT_TRUE(buffer->DisableContext());
        Expose();
        ASSERT_TRUE(buffer->EnableContext());
        EXPECT_EQ(PixelsOffThePattern(), 0) << "the frame is drawn again, upright and in its colours";

        Scribble();
        ASSERT_TRUE(buffer->DisableContext());
        ASSERT_TRUE(buffer->EnableContext());
        Expose();
        EXPECT_EQ(PixelsOffThePattern(), kWidth * kHeight) << "the game's own drawing stays";
        EXPECT_FALSE(buffer->context.ShowsKeptPicture());
    }
}

// A game area whose copy would overflow its size is refused before anything is made.
TEST_F(WindowCopyTest, AGameAreaTooLargeToCopyIsRefused)
{
    LogCapture log;
    for (const auto& [gameWidth, gameHeight] : {std::pair{100000u, 33u}, std::pair{48u, 4000000000u}})
    {
        buffer->gameAreaWidth = gameWidth;
        buffer->gameAreaHeight = gameHeight;
        CopyContentsToWindow(window);
        EXPECT_FALSE(buffer->context.ShowsKeptPicture());
    }
    EXPECT_EQ(log.Count("too large to copy into the window."), 2u);
}

} // namespace
