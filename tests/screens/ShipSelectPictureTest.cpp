// The hangar on the demo scenario, drawn at 1024 x 768 in a real GL context
// through the mode loop, with the build tree's dialogs and strings. The demo
// plan gives the Bison at 15000 points; the Kestrel comes back with its
// shield at 60 %, so the Bison is made ready and shown large while the
// Kestrel flashes its warning in the row. Saved in the build tree as
// "hangar-before-game.png" and, over the frozen level behind the veil,
// "hangar-between-levels.png".
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AircraftProgressionManager.h"
#include "DemoWorld.h"
#include "DialogControls.h"
#include "DisplayControl.h"
#include "FaderList.h"
#include "GLBuffer.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "Game.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "GameInitialize.h"
#include "GameLoop.h"
#include "PlatformClock.h"
#include "PlatformFolders.h"
#include "PlayerAircraft.h"
#include "PlayerAircraftList.h"
#include "SavedGlobals.h"
#include "ShipSelectScreen.h"
#include "VideoTimer.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

double pictureClock = 5000.0;
double PictureClock()
{
    return pictureClock;
}

std::vector<uint8_t> RunFrames(int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        pictureClock += 1.0 / 60.0;
        GameLoop();
    }
    glFinish();
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Pixels of a rectangle that are lit (any channel above 96).
int LitPixels(const std::vector<uint8_t>& pixels, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, kHeight); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, kWidth); ++x)
        {
            const uint8_t* p = GLCanvas::Pixel(pixels, x, y, kWidth);
            count += p[0] > 96 || p[1] > 96 || p[2] > 96 ? 1 : 0;
        }
    return count;
}

// Yellow pixels (the information line and the values).
int YellowPixels(const std::vector<uint8_t>& pixels, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, kHeight); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, kWidth); ++x)
        {
            const uint8_t* p = GLCanvas::Pixel(pixels, x, y, kWidth);
            count += p[0] > 160 && p[1] > 160 && p[2] < 90 ? 1 : 0;
        }
    return count;
}

TEST(ShipSelectPicture, TheDemoFleetInTheHangar)
{
    if (!GLTestContext::Acquire(kWidth, kHeight))
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    // The shared context keeps the size of the first test that made it (a
    // run of several tests in one process): the picture needs the whole area.
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    uint8_t corner[4] = {};
    glReadPixels(kWidth - 1, kHeight - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    if (corner[0] != 255)
        GTEST_SKIP() << "The shared GL context is smaller than " << kWidth << " x " << kHeight;
    // The display, the drawing buffer and the hangar's mode are the program's
    // as this picture sets them: the tests after it find them as they were.
    SavedGlobals saved(screenWidth, screenHeight, displayControl.chosenGameWidth, displayControl.chosenGameHeight,
                       dialogXOffset, dialogYOffset, glBuffer.initialized, glBuffer.contextDisabled,
                       glBuffer.gameAreaLeft, glBuffer.gameAreaTop, glBuffer.gameAreaRight, glBuffer.gameAreaBottom,
                       glBuffer.gameAreaWidth, glBuffer.gameAreaHeight, shipSelectIsBeforeGame);
    ASSERT_TRUE(demo_world::Load(true));
    demo_world::UseDisplaySize(kWidth, kHeight);
    screenWidth = kWidth;
    screenHeight = kHeight;
    displayControl.chosenGameWidth = kWidth;
    displayControl.chosenGameHeight = kHeight;
    dialogXOffset = (kWidth - 800.0) / 2.0;
    dialogYOffset = (kHeight - 600.0) / 2.0;
    platform::SetApplicationFolderOverride(std::filesystem::current_path().string());
    ASSERT_TRUE(InitializeDialogs());
    ASSERT_TRUE(InitializeBackgroundDisplay());
    platform::SetApplicationFolderOverride("");
    ASSERT_TRUE(demo_world::StartLevel(11));
    for (int i = 0; i < 100; i++)
        UpdateGameObjects();

    // The demo plan: the Kestrel from the start, the Bison from 15000 points.
    gameControl.score = 15000;
    aircraftProgressionManager.UpdateCurrentAircraft();
    playerAircraftList.CountAircraft();
    ASSERT_EQ(playerAircraftList.availableAircraft, 2u);
    PlayerAircraft* kestrel = playerAircraftList.controlledAircraft;
    ASSERT_NE(kestrel, nullptr);
    ASSERT_STREQ(kestrel->properties.name1, "Kestrel");
    kestrel->shield = kestrel->maxShield * 0.6f;

    platform::SetClockOverride(&PictureClock);
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, 0, kHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBuffer.initialized = 1;
    glBuffer.contextDisabled = 0;
    // The dialog maps its controls through the game area the window shows.
    glBuffer.gameAreaLeft = 0;
    glBuffer.gameAreaTop = 0;
    glBuffer.gameAreaRight = kWidth;
    glBuffer.gameAreaBottom = kHeight;
    glBuffer.gameAreaWidth = kWidth;
    glBuffer.gameAreaHeight = kHeight;

    shipSelectIsBeforeGame = 1;
    currentMode = BriefingScreenMode;
    requestedMode = ShipSelectScreenMode;
    const std::vector<uint8_t> before = RunFrames(90);
    EXPECT_TRUE(GLCanvas::WritePNG("hangar-before-game.png", before, kWidth, kHeight));
    ASSERT_NE(playerAircraft, nullptr);
    EXPECT_STREQ(playerAircraft->properties.name1, "Bison");
    EXPECT_EQ(shipSelectState.numberAircraft1, 2);
    EXPECT_STREQ(shipSelectState.infoString, "There are 2 planes, 2 active, 0 destroyed.");
    const int largeX = static_cast<int>(shipSelectState.largeSlotX);
    const int largeY = static_cast<int>(shipSelectState.largeSlotY);
    EXPECT_EQ(largeX, 512);
    EXPECT_EQ(largeY, 284);
    EXPECT_GT(LitPixels(before, largeX - 40, largeY - 40, largeX + 40, largeY + 40), 200) << "the large Bison";
    EXPECT_GT(YellowPixels(before, 200, 20, 824, 56), 100) << "the information line";
    EXPECT_GT(YellowPixels(before, largeX + 100, largeY - 60, largeX + 300, largeY + 60), 50) << "the values";

    // Between levels: the level drawn close behind the veil, the menu background over it.
    ResetGameModes();
    shipSelectIsBeforeGame = 0;
    currentMode = GameScreenMode;
    requestedMode = ShipSelectScreenMode;
    const std::vector<uint8_t> between = RunFrames(80);
    EXPECT_TRUE(GLCanvas::WritePNG("hangar-between-levels.png", between, kWidth, kHeight));
    EXPECT_DOUBLE_EQ(shipSelectState.fadeTranslucency, 0.75);
    EXPECT_GT(YellowPixels(between, 200, 20, 824, 56), 100) << "the information line";

    if (FaderList::faderList != nullptr)
    {
        for (Fader* fader = faderList.GetFirstLinkedObject(); fader != nullptr; fader = faderList.GetNextLinkedObject())
            fader->objectActive = false;
        faderList.Update();
    }
    platform::SetClockOverride(nullptr);
    ResetGameModes();
    glBuffer.initialized = 0;
    worldStartClock = -1.0;
    worldRandomSeed = -1;
    gameControl.gameActive = 0;
    demo_world::Unload();
}

} // namespace
