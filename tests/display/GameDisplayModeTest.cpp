// Entering, pausing, restarting and leaving the game display mode on the
// scripted display platform, with a real drawing context.
#include "DisplayControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FakeDisplayBackend.h"
#include "GLBuffer.h"
#include "LogCapture.h"
#include "MPreferences.h"
#include "PlatformGLContext.h"
#include "PreferencesFolder.h"

namespace {

using M = DisplayBackendMode;

// Runs a DisplayControl against one scripted display that records mode switches, desktop holding
// and gamma writes. The tests read the order of events from those records, while glBuffer holds a
// real context.
class GameDisplayModeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The driver stays loaded, so the leak check can name its own allocations.
        platform::PlatformGLContext::KeepDriverLoaded();
        ASSERT_TRUE(store.Initialize("org.orvex.saltra.prefs"));
        // The desktop runs in mode 1, 1280 x 1024, and the game asks for mode 2, 1024 x 768. The
        // histories of switched modes checked below hold these two numbers.
        FakeDisplay& display = backend.AddDisplay(
            0, 0, 1280, 1024,
            {FakeDisplayBackend::Mode(1, 1280, 1024, 60, 32), FakeDisplayBackend::Mode(2, 1024, 768, 60, 32)});
        // A gamma table that no fade to black can be mistaken for.
        display.gammaRed.assign(256, 0.5f);
        library = std::make_unique<ModeloomFake>(backend);
        control = std::make_unique<DisplayControl>();
        ASSERT_TRUE(control->Initialize(1024, 768));
        ASSERT_TRUE(control->CollectDisplayInformation());
        control->selectedDisplay = 0;
        // An index into the control's own collected list, whose order differs from the display's:
        // 1024 x 768 was added second above.
        control->selectedMode = 0;  // 1024 x 768
        control->chosenGameWidth = 1024;
        control->chosenGameHeight = 768;
    }
    void TearDown() override
    {
        // The context is destroyed while the control and the display library still exist.
        if (glBuffer.initialized)
            glBuffer.DestroyContext();
        glBuffer.initialized = 0;
        control.reset();
        // The static pointer must not be left on the control just destroyed, so it goes back to
        // the global one.
        DisplayControl::displayControl = &displayControl;
        library.reset();
    }
    void Choose(bool inWindow)
    {
        control->runInWindow = inWindow ? 1 : 0;
        // A failed ASSERT in a helper returns only from the helper, so the calling test goes on to
        // its next line.
        ASSERT_TRUE(control->FinalizeSettings());
    }
    FakeDisplay& Display() { return backend.displays[0]; }

    PreferencesFolder folder;
    MPreferences store;
    FakeDisplayBackend backend;
    // Declared after the backend it refers to, so it is destroyed first.
    std::unique_ptr<ModeloomFake> library;
    std::unique_ptr<DisplayControl> control;
};

TEST_F(GameDisplayModeTest, InAWindowNothingButTheContextChanges)
{
    Choose(true);
    ASSERT_TRUE(control->EnterGameDisplayMode());
    EXPECT_EQ(glBuffer.initialized, 1);
    EXPECT_EQ(glBuffer.runInWindow, 1);
    EXPECT_EQ(glBuffer.useFullScreen, 0);
    EXPECT_EQ(control->listing.displays[0].modes[0].chosenDepth, 32u);
    EXPECT_TRUE(Display().switchedModes.empty());
    EXPECT_FALSE(Display().desktopHeld);

    EXPECT_TRUE(control->PauseGameDisplayMode());
    EXPECT_EQ(glBuffer.contextDisabled, 1);
    EXPECT_TRUE(control->RestartGameDisplayMode());
    EXPECT_EQ(glBuffer.contextDisabled, 0);
    // The count is taken just before the exit, so this shows that leaving a window writes no
    // gamma.
    const int gammaSets = Display().gammaSetCalls;
    EXPECT_TRUE(control->ExitGameDisplayMode());
    EXPECT_EQ(glBuffer.initialized, 0);
    EXPECT_EQ(Display().gammaSetCalls, gammaSets);
    EXPECT_TRUE(Display().switchedModes.empty());
}

TEST_F(GameDisplayModeTest, FullScreenSwitchesHoldsAndGivesBack)
{
    Choose(false);
    ASSERT_TRUE(control->EnterGameDisplayMode());
    EXPECT_EQ(glBuffer.initialized, 1);
    EXPECT_EQ(glBuffer.useFullScreen, 1);
    EXPECT_EQ(Display().switchedModes, std::vector<int32_t>({2}));
    EXPECT_TRUE(Display().desktopHeld);
    // Entering leaves the screen black. It is a separate call to FadeScreenIn that brings the
    // picture up, so the mode switch is not seen.
    EXPECT_EQ(control->gameMode.screenFaded, 1u);
    ASSERT_FALSE(Display().redHistory.empty());
    EXPECT_EQ(Display().redHistory.back(), 0.0f);

    control->FadeScreenIn();
    EXPECT_EQ(control->gameMode.screenFaded, 0u);
    EXPECT_EQ(Display().redHistory.back(), 0.5f);
    const size_t fades = Display().redHistory.size();
    control->FadeScreenIn();
    // The screen is no longer faded, so a second call writes no gamma at all.
    EXPECT_EQ(Display().redHistory.size(), fades);

    // Deactivated twice and activated again: each pause gives the desktop and
    // the mode back, each restart takes them anew.
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_TRUE(control->PauseGameDisplayMode());
        EXPECT_FALSE(Display().desktopHeld);
        // Mode 1 is the desktop's own mode, so the last switch of each pause restores it.
        EXPECT_EQ(Display().switchedModes.back(), 1);
        EXPECT_EQ(glBuffer.contextDisabled, 1);
        EXPECT_TRUE(control->RestartGameDisplayMode());
        EXPECT_TRUE(Display().desktopHeld);
        EXPECT_EQ(Display().switchedModes.back(), 2);
        EXPECT_EQ(glBuffer.contextDisabled, 0);
    }

    EXPECT_TRUE(control->ExitGameDisplayMode());
    EXPECT_FALSE(Display().desktopHeld);
    EXPECT_EQ(Display().switchedModes.back(), 1);
    EXPECT_EQ(Display().redHistory.back(), 0.5f);
    EXPECT_EQ(control->gameMode.screenFaded, 0u);
    EXPECT_EQ(glBuffer.initialized, 0);
}

TEST_F(GameDisplayModeTest, WithoutGammaNothingFades)
{
    // Set before the entry, which is when the table is read. Without a saved table there is
    // nothing to restore, so no step may write gamma, while the mode switch still goes ahead.
    Display().gammaReadError = -1;
    Choose(false);
    ASSERT_TRUE(control->EnterGameDisplayMode());
    EXPECT_EQ(control->gameMode.gammaRead, 0u);
    EXPECT_EQ(Display().switchedModes, std::vector<int32_t>({2}));
    control->FadeScreenIn();
    EXPECT_TRUE(control->ExitGameDisplayMode());
    EXPECT_EQ(Display().gammaSetCalls, 0);
}

TEST_F(GameDisplayModeTest, TheCurrentResolutionIsNeverSwitched)
{
    // Set before Choose because FinalizeSettings works out from it whether a change of resolution
    // is needed.
    control->useCurrentResolution = 1;
    Choose(false);
    EXPECT_EQ(control->needResolutionChange, 0u);
    ASSERT_TRUE(control->EnterGameDisplayMode());
    EXPECT_TRUE(Display().desktopHeld);
    EXPECT_TRUE(control->ExitGameDisplayMode());
    EXPECT_TRUE(Display().switchedModes.empty());
    // With no change needed, restoring succeeds without doing anything. After a real change, a
    // second restore is refused, as the next test shows.
    EXPECT_TRUE(control->SetOldResolution());
}

TEST_F(GameDisplayModeTest, StepsRefuseToRepeat)
{
    Choose(false);
    // EnterGameDisplayMode is not called here, so the screen that the single steps work on is made
    // by hand.
    control->gameMode.selectedScreen = NewScreenRef(&control->selectedDisplayRect, nullptr);
    ASSERT_NE(control->gameMode.selectedScreen, nullptr);
    LogCapture log;
    EXPECT_TRUE(control->SetNewResolution());
    EXPECT_FALSE(control->SetNewResolution());
    EXPECT_TRUE(log.Contains("The resolution of the screen has already been changed."));
    EXPECT_FALSE(control->ReleaseDisplay());
    EXPECT_TRUE(log.Contains("The display has not been captured, so it cannot be released."));
    EXPECT_TRUE(control->SetOldResolution());
    // The first call restored the mode and cleared the changed state, so there is nothing left to
    // restore.
    EXPECT_FALSE(control->SetOldResolution());
    EXPECT_FALSE(control->CaptureAllDisplays());
    EXPECT_TRUE(log.Contains("The display capture function is not available."));
}

// A failed entry gives back what it had taken before the fatal error window
// shows: the held desktop, the switched mode and the fade to black.
TEST_F(GameDisplayModeTest, AFailedEntryGivesTheDisplayBack)
{
    Choose(false);
    glBuffer.initialized = 1;  // the drawing context refuses to start
    EXPECT_FALSE(control->EnterGameDisplayMode());
    // Cleared before the next attempt, and so that TearDown does not try to destroy a context that
    // was never made.
    glBuffer.initialized = 0;
    EXPECT_FALSE(Display().desktopHeld);
    // Mode 2 was switched to and then mode 1 restored, so the failure came after the switch and
    // was undone.
    EXPECT_EQ(Display().switchedModes, std::vector<int32_t>({2, 1}));
    EXPECT_EQ(control->gameMode.resolutionChanged, 0u);
    EXPECT_EQ(control->gameMode.displayCaptured, 0u);
    EXPECT_EQ(control->gameMode.screenFaded, 0u);
    ASSERT_FALSE(Display().redHistory.empty());
    EXPECT_EQ(Display().redHistory.back(), 0.5f);

    // A refused mode switch gives back the fade alone.
    Display().switchedModes.clear();
    Display().switchError = -7;
    EXPECT_FALSE(control->EnterGameDisplayMode());
    ASSERT_FALSE(Display().switchedModes.empty());
    // The display records a switch even when it fails, so the request for mode 2 is seen although
    // resolutionChanged stays 0.
    EXPECT_EQ(Display().switchedModes.front(), 2);
    EXPECT_EQ(control->gameMode.resolutionChanged, 0u);
    EXPECT_FALSE(Display().desktopHeld);
    EXPECT_EQ(Display().redHistory.back(), 0.5f);
}

} // namespace
