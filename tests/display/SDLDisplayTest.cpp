// The display-mode library and the display control on SDL's own displays: the
// offscreen driver by default, the x11 driver under Xvfb. Skipped where SDL
// has no display.
#include "DisplayControl.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "GLTestContext.h"
#include "LogCapture.h"
#include "MPreferences.h"
#include "Modeloom.h"
#include "PreferencesFolder.h"

namespace {

class SDLDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetModeloomBackend(nullptr);
        if (InitializeModeloom() != kMONoError)
            GTEST_SKIP() << "SDL video could not start";
        list = GetDisplayList(&count);
        if (list == nullptr || count == 0)
            GTEST_SKIP() << "SDL has no display";
    }
    void TearDown() override
    {
        DisposeDisplayList(list);
        TerminateModeloom();
    }

    MORect* list = nullptr;
    uint32_t count = 0;
};

TEST_F(SDLDisplayTest, DisplaysAndModesAreListed)
{
    // The drawing tests leave their shared context current, and its window
    // would stand for the game's.
    ASSERT_TRUE(GLTestContext::Release());
    for (uint32_t i = 0; i < count; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_GT(list[i].right, list[i].left);
        EXPECT_GT(list[i].bottom, list[i].top);
        int32_t error = -1;
        MODisplay* screen = NewScreenRef(&list[i], &error);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(error, kMONoError);
        MOInfo current{};
        ASSERT_EQ(GetCurrentSetting(screen, &current), kMONoError);
        EXPECT_GT(current.width, 0);
        EXPECT_GT(current.height, 0);
        uint32_t modes = 0;
        MOInfo* resolutions = GetResolutionList(screen, &modes);
        ASSERT_NE(resolutions, nullptr);
        EXPECT_GT(modes, 0u);
        bool currentListed = false;
        for (uint32_t m = 0; m < modes; ++m)
            currentListed = currentListed || resolutions[m].resolutionID == current.resolutionID;
        EXPECT_TRUE(currentListed);
        DisposeResolutionList(screen, resolutions);
        EXPECT_NE(GetScreenDevice(screen, &error), nullptr);
        // Without the game's window there is no gamma ramp: the no-fade path.
        MOGammaTable table;
        EXPECT_NE(GetGamma(screen, &table), kMONoError);
        DisposeScreenRef(screen);
    }
}

TEST_F(SDLDisplayTest, DisplayControlLogsTheDisplaysAndModes)
{
    PreferencesFolder folder;
    auto store = std::make_unique<MPreferences>();
    ASSERT_TRUE(store->Initialize("org.orvex.saltra.prefs"));
    auto control = std::make_unique<DisplayControl>();
    LogCapture log;
    ASSERT_TRUE(control->Initialize(800, 600));
    ASSERT_TRUE(control->CollectDisplayInformation());
    EXPECT_EQ(control->listing.numberOfDisplays, count > kMaxDisplays ? kMaxDisplays : count);
    EXPECT_TRUE(log.Contains("Got the list of " + std::to_string(count) + " displays."));
    EXPECT_TRUE(log.Contains("Handling display 0"));
    EXPECT_TRUE(log.Contains("  Resolution: 0"));
    EXPECT_TRUE(log.Contains("    Width  = "));
    EXPECT_TRUE(log.Contains("Got all display parameters."));
    EXPECT_TRUE(log.Contains("Renderer of the display:"));
    std::cout << log.Content().substr(0, 6000);
}

} // namespace
