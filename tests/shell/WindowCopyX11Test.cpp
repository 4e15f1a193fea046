// The game in a window of its own goes to the back on a real X server: the
// window keeps showing the last frame while the game is paused, also after
// another window covered it and went away (the X server then asks the window
// to be drawn again); coming back to the front gives the window back to the
// game's drawing. The covering window is the test's own X window. Runs only on
// SDL's x11 driver (the shell_window_copy_xvfb test); skipped elsewhere.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "DisplayControl.h"
#include "EventHandlers.h"
#include "FakeDisplayBackend.h"
#include "GLBuffer.h"
#include "GameGlobals.h"
#include "GameLoop.h"
#include "LogCapture.h"
#include "MPreferences.h"
#include "PlatformEventLoop.h"
#include "PlatformGLContext.h"
#include "PlatformWindow.h"
#include "PreferencesFolder.h"
#include "SharedWorld.h"
#include "TestEvents.h"
#include "World.h"

// Xlib's macros (None, Bool, Status ...) stay behind every header of the game.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

struct Colour
{
    int red, green, blue;
};

// The frame the game drew last: a colour in each quarter of the game area, so
// that rows upside down or colours in the wrong order show.
constexpr Colour kTopLeft{230, 30, 40}, kTopRight{40, 220, 60}, kBottomLeft{50, 60, 210}, kBottomRight{240, 200, 20};
// What the covering window shows.
constexpr unsigned long kCoverPixel = 0xFF00FF;
constexpr Colour kCover{255, 0, 255};

::testing::AssertionResult Near(const Colour& seen, const Colour& wanted)
{
    if (std::abs(seen.red - wanted.red) <= 2 && std::abs(seen.green - wanted.green) <= 2 &&
        std::abs(seen.blue - wanted.blue) <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "saw " << seen.red << "," << seen.green << "," << seen.blue << ", wanted "
                                         << wanted.red << "," << wanted.green << "," << wanted.blue;
}

// One colour over the part (x, y, width, height) of the drawable, rows from the bottom.
void Fill(int x, int y, int width, int height, const Colour& colour)
{
    glScissor(x, y, width, height);
    glClearColor(colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

class WindowCopyX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (driver == nullptr || std::string(driver) != "x11" || std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "Needs SDL's x11 driver and an X display (run under xvfb-run).";
        x = XOpenDisplay(nullptr);
        ASSERT_NE(x, nullptr);
        platform::PlatformGLContext::KeepDriverLoaded();
        ASSERT_TRUE(store.Initialize("org.orvex.saltra.prefs"));
        backend.AddDisplay(0, 0, 1280, 1024, {FakeDisplayBackend::Mode(1, 1280, 1024, 60, 32)});
        library = std::make_unique<ModeloomFake>(backend);
        control = std::make_unique<DisplayControl>();
        ASSERT_TRUE(control->Initialize(1024, 768));
        ASSERT_TRUE(control->CollectDisplayInformation());
        control->selectedDisplay = 0;
        control->selectedMode = 0;
        control->chosenGameWidth = 1024;
        control->chosenGameHeight = 768;
        control->runInWindow = 1;
        ASSERT_TRUE(control->FinalizeSettings());
        ASSERT_TRUE(control->EnterGameDisplayMode());
        ASSERT_EQ(glBuffer.useFullScreen, 0);

        SDL_Window* window = SDL_GL_GetCurrentWindow();
        ASSERT_NE(window, nullptr);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_EQ(SDL_GetWindowWMInfo(window, &info), SDL_TRUE);
        gameWindowID = info.info.x11.window;
        SDL_GetWindowSize(window, &width, &height);
        ASSERT_EQ(width, 1024);
        ASSERT_EQ(height, 768);

        loop.world = &world;
        platform::SetApplicationEventHandler(&MainEventHandler, &loop);
        // The game's window comes to the front as it does when the program
        // starts, before the program counts as running.
        ASSERT_TRUE(Focus(gameWindowID));
        Pump(0.5);
        programQuitting = 0;
        programInitialized = 1;
        ASSERT_TRUE(StartGameTimer(loop, world));
    }

    void TearDown() override
    {
        if (x == nullptr)
            return;
        if (cover != 0)
            XDestroyWindow(x, cover);
        XCloseDisplay(x);
        if (platform::IsEventLoopTimerInstalled())
            StopGameTimer();
        programInitialized = 0;
        programQuitting = 0;
        platform::SetApplicationEventHandler(nullptr, nullptr);
        control->ExitGameDisplayMode();
        control.reset();
        DisplayControl::displayControl = &displayControl;
        library.reset();
    }

    // The game's drawing of one frame: the four quarters, then the swap.
    static void DrawFrame(const Colour& topLeft, const Colour& topRight, const Colour& bottomLeft,
                          const Colour& bottomRight)
    {
        glPushAttrib(GL_SCISSOR_BIT | GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
        glEnable(GL_SCISSOR_TEST);
        Fill(0, 384, 512, 384, topLeft);
        Fill(512, 384, 512, 384, topRight);
        Fill(0, 0, 512, 384, bottomLeft);
        Fill(512, 0, 512, 384, bottomRight);
        glPopAttrib();
        glBuffer.SwapBuffers();
    }

    bool Focus(::Window target)
    {
        XSetInputFocus(x, target, RevertToParent, CurrentTime);
        return XSync(x, False) != 0;
    }

    // Lets the X server deliver and the platform dispatch for a while.
    static void Pump(double seconds)
    {
        PumpUntil([] { return false; }, seconds);
    }

    static bool PumpUntil(const std::function<bool()>& done, double seconds = 20.0)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end)
        {
            platform::DispatchPendingEvents();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // The colour of the picture's pixel (px, py).
    static Colour Shown(XImage* image, int px, int py)
    {
        const unsigned long pixel = XGetPixel(image, px, py);
        auto channel = [pixel](unsigned long mask) {
            int shift = 0;
            while (mask != 0 && (mask & 1) == 0)
            {
                mask >>= 1;
                ++shift;
            }
            return static_cast<int>((pixel >> shift) & 0xFF);
        };
        return Colour{channel(image->red_mask), channel(image->green_mask), channel(image->blue_mask)};
    }

    // What the screen shows where the game's window stands: its four
    // quarters, checked at their middles, near the window's corners and
    // where they meet.
    ::testing::AssertionResult ShowsFrame(const Colour& topLeft, const Colour& topRight, const Colour& bottomLeft,
                                          const Colour& bottomRight)
    {
        // The screen where the window stands, as a person sees it (what a
        // covered window holds itself is the server's business).
        int left = 0, top = 0;
        ::Window child = 0;
        XTranslateCoordinates(x, gameWindowID, DefaultRootWindow(x), 0, 0, &left, &top, &child);
        XImage* image = XGetImage(x, DefaultRootWindow(x), left, top, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
        if (image == nullptr)
            return ::testing::AssertionFailure() << "the window could not be read";
        const struct
        {
            int px, py;
            Colour wanted;
        } points[] = {
            {256, 192, topLeft},     {768, 192, topRight},   {256, 576, bottomLeft},  {768, 576, bottomRight},
            {2, 2, topLeft},         {1021, 2, topRight},    {2, 765, bottomLeft},    {1021, 765, bottomRight},
            {511, 383, topLeft},     {512, 383, topRight},   {511, 384, bottomLeft},  {512, 384, bottomRight},
        };
        ::testing::AssertionResult result = ::testing::AssertionSuccess();
        for (const auto& point : points)
        {
            const ::testing::AssertionResult near = Near(Shown(image, point.px, point.py), point.wanted);
            if (!near)
            {
                result = ::testing::AssertionFailure() << "at " << point.px << "," << point.py << ": " << near.message();
                break;
            }
        }
        XDestroyImage(image);
        return result;
    }

    // A window of the test's own in the cover's colour, at (left, top) of the screen.
    void OpenCover(int left, int top, int coverWidth, int coverHeight)
    {
        cover = XCreateSimpleWindow(x, DefaultRootWindow(x), left, top, static_cast<unsigned>(coverWidth),
                                    static_cast<unsigned>(coverHeight), 0, 0, kCoverPixel);
        XMapRaised(x, cover);
        XSync(x, False);
    }

    Display* x = nullptr;
    ::Window gameWindowID = 0;
    ::Window cover = 0;
    int width = 0, height = 0;
    ModeLoop loop;
    PreferencesFolder folder;
    MPreferences store;
    FakeDisplayBackend backend;
    std::unique_ptr<ModeloomFake> library;
    std::unique_ptr<DisplayControl> control;
};

TEST_F(WindowCopyX11Test, TheLastFrameStaysThroughACoverWhilePausedAndTheGameDrawsAgainWhenBack)
{
    LogCapture log;
    DrawFrame(kTopLeft, kTopRight, kBottomLeft, kBottomRight);
    ASSERT_TRUE(PumpUntil([&] { return ShowsFrame(kTopLeft, kTopRight, kBottomLeft, kBottomRight); }, 5.0))
        << ShowsFrame(kTopLeft, kTopRight, kBottomLeft, kBottomRight).message();

    // Another window beside the game's takes the keyboard: the game goes to the back.
    OpenCover(0, 0, 100, 100);
    ASSERT_TRUE(Focus(cover));
    ASSERT_TRUE(PumpUntil([] { return glBuffer.contextDisabled == 1; }));
    EXPECT_TRUE(log.Contains("The program has been deactivated."));
    EXPECT_FALSE(platform::IsEventLoopTimerInstalled());

    // It moves over the game's window, which then shows it ...
    XMoveResizeWindow(x, cover, 64, 64, 1152, 896);
    XSync(x, False);
    EXPECT_TRUE(PumpUntil([&] { return ShowsFrame(kCover, kCover, kCover, kCover); }, 5.0))
        << "the cover does not hide the game's window: " << ShowsFrame(kCover, kCover, kCover, kCover).message();
    // ... and goes: the window is asked to be drawn again and shows the last frame.
    XDestroyWindow(x, cover);
    cover = 0;
    XSync(x, False);
    EXPECT_TRUE(PumpUntil([&] { return ShowsFrame(kTopLeft, kTopRight, kBottomLeft, kBottomRight); }, 5.0))
        << ShowsFrame(kTopLeft, kTopRight, kBottomLeft, kBottomRight).message();
    EXPECT_EQ(glBuffer.contextDisabled, 1) << "the game is still paused";
    EXPECT_FALSE(log.Contains("There is no drawn frame to copy into the window."));
    EXPECT_FALSE(log.Contains("The frame could not be copied into the window"));

    // Back at the front the game draws again; the window asked to be drawn
    // again no longer brings the old frame back over the new one.
    ASSERT_TRUE(Focus(gameWindowID));
    ASSERT_TRUE(PumpUntil([] { return glBuffer.contextDisabled == 0; }));
    EXPECT_TRUE(log.Contains("The program has been activated."));
    const Colour grey{90, 90, 90};
    DrawFrame(grey, grey, grey, grey);
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    ASSERT_TRUE(SDLEventSource::Push(exposed));
    Pump(0.3);
    EXPECT_TRUE(ShowsFrame(grey, grey, grey, grey));
}

} // namespace
