// The program going to the back and coming to the front: the platform's focus
// events reach the application handler, which pauses and restarts the game
// display mode and the game timer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "DisplayControl.h"
#include "EventHandlers.h"
#include "FakeDisplayBackend.h"
#include "GLBuffer.h"
#include "GameGlobals.h"
#include "GameLoop.h"
#include "LogCapture.h"
#include "MEventQueue.h"
#include "Menus.h"
#include "PlatformMenus.h"
#include "MPreferences.h"
#include "PlatformEventLoop.h"
#include "PlatformWindow.h"
#include "PlatformGLContext.h"
#include "PreferencesFolder.h"
#include "SharedWorld.h"
#include "TestEvents.h"
#include "World.h"

namespace {

class ActivationTest : public ::testing::TestWithParam<bool>
{
protected:
    // The program's mode loop as the event handlers are given it.
    ModeLoop loop;
    void SetUp() override
    {
        // The driver stays loaded, so the leak check can name its own allocations.
        platform::PlatformGLContext::KeepDriverLoaded();
        ASSERT_TRUE(store.Initialize("org.orvex.saltra.prefs"));
        backend.AddDisplay(0, 0, 1280, 1024,
                           {FakeDisplayBackend::Mode(1, 1280, 1024, 60, 32), FakeDisplayBackend::Mode(2, 1024, 768, 60, 32)});
        library = std::make_unique<ModeloomFake>(backend);
        control = std::make_unique<DisplayControl>();
        ASSERT_TRUE(control->Initialize(1024, 768));
        ASSERT_TRUE(control->CollectDisplayInformation());
        control->selectedDisplay = 0;
        control->selectedMode = 0;
        control->chosenGameWidth = 1024;
        control->chosenGameHeight = 768;
        control->runInWindow = GetParam() ? 1 : 0;
        ASSERT_TRUE(control->FinalizeSettings());
        ASSERT_TRUE(control->EnterGameDisplayMode());
        loop.world = &world;
        platform::SetApplicationEventHandler(&MainEventHandler, &loop);
        // What the platform said while the window came up is not under test.
        platform::DispatchPendingEvents();
        programQuitting = 0;
        programInitialized = 1;
        ASSERT_TRUE(StartGameTimer(loop, world));
    }
    void TearDown() override
    {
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
    // The platform reports the game's window losing or gaining the focus.
    void Focus(bool gained)
    {
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        ASSERT_TRUE(SDLEventSource(window != nullptr ? SDL_GetWindowID(window) : 1).Focus(gained));
        platform::DispatchPendingEvents();
    }

    PreferencesFolder folder;
    MPreferences store;
    FakeDisplayBackend backend;
    std::unique_ptr<ModeloomFake> library;
    std::unique_ptr<DisplayControl> control;
};

TEST_P(ActivationTest, LosingTheFocusPausesAndGettingItBackRestarts)
{
    const bool inWindow = GetParam();
    LogCapture log;
    Focus(false);
    EXPECT_TRUE(log.Contains("The program has been deactivated."));
    EXPECT_EQ(glBuffer.contextDisabled, 1);
    EXPECT_FALSE(platform::IsEventLoopTimerInstalled());
    if (!inWindow)
    {
        EXPECT_FALSE(backend.displays[0].desktopHeld);
        EXPECT_EQ(backend.displays[0].switchedModes.back(), 1);
    }

    Focus(true);
    EXPECT_TRUE(log.Contains("The program has been activated."));
    EXPECT_EQ(glBuffer.contextDisabled, 0);
    EXPECT_TRUE(platform::IsEventLoopTimerInstalled());
    if (!inWindow)
    {
        EXPECT_TRUE(backend.displays[0].desktopHeld);
        EXPECT_EQ(backend.displays[0].switchedModes.back(), 2);
    }
}

TEST_P(ActivationTest, NothingChangesWhileQuittingOrBeforeTheProgramRuns)
{
    programQuitting = 1;
    Focus(false);
    EXPECT_EQ(glBuffer.contextDisabled, 0);
    EXPECT_TRUE(platform::IsEventLoopTimerInstalled());

    programQuitting = 0;
    programInitialized = 0;
    Focus(false);
    EXPECT_EQ(glBuffer.contextDisabled, 0);
    EXPECT_TRUE(platform::IsEventLoopTimerInstalled());
}

// Ctrl+Q and the platform's quit event (closing the last window) both only
// raise the quit flag; the mode loop then leaves the event loop.
TEST_P(ActivationTest, CtrlQAndClosingTheWindowEndThroughTheQuitPath)
{
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    for (bool ctrlQ : {true, false})
    {
        SCOPED_TRACE(ctrlQ ? "Ctrl+Q" : "quit event");
        ASSERT_TRUE(InitializeMenus());
        programQuitting = 0;
        if (!platform::IsEventLoopTimerInstalled())
        {
            ASSERT_TRUE(StartGameTimer(loop, world));
        }
        LogCapture log;
        if (ctrlQ)
            ASSERT_TRUE(SDLEventSource(SDL_GetWindowID(window)).Key(SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL));
        else
            ASSERT_TRUE(SDLEventSource::Quit());
        platform::DispatchPendingEvents();
        EXPECT_EQ(programQuitting, 1);
        EXPECT_TRUE(log.Contains("Got a Quit command."));
        // The loop's next timer pass sees the flag and ends the loop.
        platform::RunApplicationEventLoop();
        EXPECT_TRUE(log.Contains("Leaving the event loop for the quit mode."));
        platform::RemoveMenuBar();
    }
}

// A click and a key press on the game's window reach the input queue once
// each, in a window as in full screen, and still do after the program went
// to the back and came to the front again.
TEST_P(ActivationTest, AClickAndAKeyReachTheQueueOnceEachAlsoAfterComingBack)
{
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    MEventQueue* const savedQueue = MEventQueue::eventQueue;
    {
        MEventQueue queue;
        ASSERT_TRUE(queue.Initialize());
        queue.StartEventQueue();
        const SDLEventSource events(SDL_GetWindowID(window));
        for (const char* when : {"from the start", "after going to the back and coming back"})
        {
            SCOPED_TRACE(when);
            queue.FlushEvents();
            ASSERT_TRUE(events.Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 120, 80));
            ASSERT_TRUE(events.Key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, KMOD_NONE));
            platform::DispatchPendingEvents();
            ASSERT_EQ(queue.NumberEventsPending(), 2);
            const MEventStructure click = queue.GetNextEvent();
            EXPECT_EQ(click.eventType, static_cast<uint32_t>(eventMouseDown));
            EXPECT_EQ(click.mouseX, 120);
            EXPECT_EQ(click.mouseY, 80);
            const MEventStructure key = queue.GetNextEvent();
            EXPECT_EQ(key.eventType, static_cast<uint32_t>(eventKeyDown));
            EXPECT_EQ(key.keyCharacter, static_cast<uint32_t>('a'));
            Focus(false);
            Focus(true);
        }
        queue.StopEventQueue();
    }
    MEventQueue::eventQueue = savedQueue;
}

INSTANTIATE_TEST_SUITE_P(WindowAndFullScreen, ActivationTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("InAWindow") : std::string("FullScreen");
                         });

} // namespace
