// The display-mode library and the display control on SDL's own displays: the
// offscreen driver by default, the x11 driver under Xvfb. Skipped where SDL
// has no display.
#include "DisplayControl.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include <GL/gl.h>

#include "DisplayBackend.h"
#include "GLTestContext.h"
#include "LogCapture.h"
#include "MPreferences.h"
#include "Modeloom.h"
#include "PlatformGLContext.h"
#include "PreferencesFolder.h"

namespace {

// Starts the library on SDL itself and lists the displays once for each test. A skip in SetUp
// keeps the test body from running, so the bodies may take list as non-null and count as at least
// 1.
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
    // GoogleTest runs this after a skip as well, so list may still be null here. The list is given
    // back before the library ends.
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
        // The current mode is looked up by its resolutionID, so the order of the list does not
        // matter.
        bool currentListed = false;
        for (uint32_t m = 0; m < modes; ++m)
            currentListed = currentListed || resolutions[m].resolutionID == current.resolutionID;
        EXPECT_TRUE(currentListed);
        // The resolution list is given back through the screen it came from, so this comes before
        // the screen's own disposal.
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
    // Made first and therefore destroyed last, after the control and the store.
    PreferencesFolder folder;
    auto store = std::make_unique<MPreferences>();
    ASSERT_TRUE(store->Initialize("org.orvex.saltra.prefs"));
    auto control = std::make_unique<DisplayControl>();
    // Capturing starts before the control does anything, so the lines logged by both calls below
    // are caught.
    LogCapture log;
    ASSERT_TRUE(control->Initialize(800, 600));
    ASSERT_TRUE(control->CollectDisplayInformation());
    // The control keeps at most kMaxDisplays entries, while the logged line below gives the full
    // count of the library.
    EXPECT_EQ(control->listing.numberOfDisplays, count > kMaxDisplays ? kMaxDisplays : count);
    EXPECT_TRUE(log.Contains("Got the list of " + std::to_string(count) + " displays."));
    EXPECT_TRUE(log.Contains("Handling display 0"));
    EXPECT_TRUE(log.Contains("  Resolution: 0"));
    EXPECT_TRUE(log.Contains("    Width  = "));
    EXPECT_TRUE(log.Contains("Got all display parameters."));
    EXPECT_TRUE(log.Contains("Renderer of the display:"));
    // Shows the start of the log in the test's output; a log shorter than 6000 characters is
    // printed whole.
    std::cout << log.Content().substr(0, 6000);
}

// The renderer probe's context is kept for the drawing context that asks for
// the same bits, so the start-up makes one context rather than two.
class SDLProbeContextTest : public SDLDisplayTest
{
protected:
    void SetUp() override
    {
        SDLDisplayTest::SetUp();
        // A skip returns only from the base SetUp, so it has to be looked for here; otherwise
        // list[0] would be read without a display.
        if (IsSkipped())
            return;
        // The drawing tests' shared context would be current around the probe.
        ASSERT_TRUE(GLTestContext::Release());
        int32_t error = -1;
        MODisplay* screen = NewScreenRef(&list[0], &error);
        ASSERT_NE(screen, nullptr);
        device = GetScreenDevice(screen, &error);
        // The device is used after its screen reference is gone, here and in the tests, so it must
        // not depend on that reference.
        DisposeScreenRef(screen);
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(ModeloomBackend()->ProbeRenderer(device, facts));
        // Looked up by color and depth bits. The tests compare this pointer with later contexts to
        // tell reuse from a new one.
        probed = platform::PlatformGLContext::SpareContext(32, 32);
        ASSERT_NE(probed, nullptr);
    }
    void TearDown() override
    {
        // Destroyed before the base class ends the library; left to the member's destructor, the
        // context would go only after that.
        game.Destroy();
        SDLDisplayTest::TearDown();
    }
    // Size and visibility are fixed, so the bits alone decide whether the probe's context fits.
    bool CreateGame(int colorBits, int depthBits)
    {
        platform::GLContextRequest request;
        request.width = 320;
        request.height = 200;
        request.colorBits = colorBits;
        request.depthBits = depthBits;
        request.hidden = true;
        return game.Create(request);
    }

    const platform::PlatformDisplay* device = nullptr;
    DisplayRendererFacts facts;
    void* probed = nullptr;
    platform::PlatformGLContext game;
};

TEST_F(SDLProbeContextTest, TheProbeKeepsItsContextAndUsesItAgain)
{
    EXPECT_FALSE(platform::PlatformGLContext::HasCurrentContext());
    EXPECT_NE(facts.rendererName[0], '\0');
    // Both numbers have to match: neither 16 and 16 nor 32 and 16 finds the context kept for 32
    // and 32.
    EXPECT_EQ(platform::PlatformGLContext::SpareContext(16, 16), nullptr);
    EXPECT_EQ(platform::PlatformGLContext::SpareContext(32, 16), nullptr);
    DisplayRendererFacts again;
    ASSERT_TRUE(ModeloomBackend()->ProbeRenderer(device, again));
    EXPECT_STREQ(again.rendererName, facts.rendererName);
    EXPECT_EQ(platform::PlatformGLContext::SpareContext(32, 32), probed);
}

TEST_F(SDLProbeContextTest, AGameContextOfTheSameBitsTakesItSizedToItsDrawable)
{
    ASSERT_TRUE(CreateGame(32, 32)) << platform::PlatformGLContext::LastError();
    // The same pointer as the probe's shows that the context was taken over, and the next line
    // that it is no longer spare.
    EXPECT_EQ(platform::PlatformGLContext::CurrentContext(), probed);
    EXPECT_EQ(platform::PlatformGLContext::SpareContext(32, 32), nullptr);
    int width = 0, height = 0;
    ASSERT_TRUE(game.GetDrawableSize(width, height));
    // OpenGL sets the viewport and scissor box from the drawable only when a context is first made
    // current. This one was current during the probe, so both have to be set again for the game's
    // drawable.
    GLint viewport[4] = {}, scissor[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    for (const GLint* box : {viewport, scissor})
    {
        EXPECT_EQ(box[0], 0);
        EXPECT_EQ(box[1], 0);
        EXPECT_EQ(box[2], width);
        EXPECT_EQ(box[3], height);
    }
    // It draws into the game's drawable, to its far corner.
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    uint8_t corner[4] = {};
    // Reads the top right pixel, at 319, 199 for a drawable of 320 by 200. The scissor box can
    // limit a clear, so a box too small would leave this pixel without the green.
    glReadPixels(width - 1, height - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    EXPECT_EQ(corner[0], 0);
    EXPECT_EQ(corner[1], 255);
    EXPECT_EQ(corner[2], 0);
}

TEST_F(SDLProbeContextTest, AGameContextOfOtherBitsMakesItsOwnAndDropsIt)
{
    ASSERT_TRUE(CreateGame(32, 16)) << platform::PlatformGLContext::LastError();
    EXPECT_NE(platform::PlatformGLContext::CurrentContext(), nullptr);
    // The unfitting spare is given up rather than kept, and the new context is in use, so neither
    // lookup finds one.
    EXPECT_EQ(platform::PlatformGLContext::SpareContext(32, 32), nullptr);
    EXPECT_EQ(platform::PlatformGLContext::SpareContext(32, 16), nullptr);
}

TEST_F(SDLProbeContextTest, TheLibrarysEndDropsAContextNoOneTook)
{
    TerminateModeloom();
    EXPECT_EQ(platform::PlatformGLContext::SpareContext(32, 32), nullptr);
    // Started again because TearDown disposes of the display list and ends the library once more.
    ASSERT_EQ(InitializeModeloom(), kMONoError);
}

} // namespace
