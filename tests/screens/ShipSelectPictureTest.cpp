// The hangar on the demo scenario, drawn at 1024 x 768 in a real GL context
// through the mode loop, with the build tree's dialogs and strings. The demo
// plan gives the Bison at 15000 points; the Kestrel comes back with its
// shield at 60 %, so the Bison is made ready and shown large while the
// Kestrel flashes its warning in the row. Saved in the build tree as
// "hangar-before-game.png" and, over the frozen level behind the veil,
// "hangar-between-levels.png".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "AircraftProgressionManager.h"
#include "DemoWorld.h"
#include "FaderList.h"
#include "GLBuffer.h"
#include "GLCanvas.h"
#include "Game.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "GameLoop.h"
#include "PlatformClock.h"
#include "PlayerAircraft.h"
#include "PlayerAircraftList.h"
#include "SavedGlobals.h"
#include "ScenarioRecords.h"
#include "ScreenPicture.h"
#include "SharedWorld.h"
#include "ShipSelectScreen.h"
#include "VideoTimer.h"
#include "World.h"

namespace {

using screen_picture::kHeight;
using screen_picture::kWidth;
using screen_picture::LitPixels;

double pictureClock = 5000.0;
double PictureClock()
{
    return pictureClock;
}

std::vector<uint8_t> RunFrames(ModeLoop& loop, int frames)
{
    return screen_picture::RunFrames(loop, frames, &pictureClock);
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
    ModeLoop loop;
    if (const std::string problem = screen_picture::ContextProblem(); !problem.empty())
        GTEST_SKIP() << problem;
    // The display, the drawing buffer and the hangar's mode are the program's
    // as this picture sets them: the tests after it find them as they were.
    SavedGlobals saved(loop.shipSelectIsBeforeGame);
    screen_picture::PrepareDisplay(saved);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(demo_world::StartLevel(11));
    for (int i = 0; i < 100; i++)
        UpdateGameObjects(world);

    // The demo plan: the Kestrel from the start, the Bison from 15000 points.
    world.control.score = 15000;
    aircraftProgressionManager.UpdateCurrentAircraft(WorldFleet(world));
    world.playerAircraftList.CountAircraft();
    ASSERT_EQ(world.playerAircraftList.availableAircraft, 2u);
    PlayerAircraft* kestrel = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(kestrel, nullptr);
    ASSERT_STREQ(kestrel->properties.name1, "Kestrel");
    kestrel->supplies.shield = kestrel->supplies.maxShield * 0.6f;

    platform::SetClockOverride(&PictureClock);
    screen_picture::UseDrawingBuffer();

    loop.shipSelectIsBeforeGame = 1;
    loop.currentMode = BriefingScreenMode;
    loop.requestedMode = ShipSelectScreenMode;
    const std::vector<uint8_t> before = RunFrames(loop, 90);
    EXPECT_TRUE(GLCanvas::WritePNG("hangar-before-game.png", before, kWidth, kHeight));
    ASSERT_NE(world.playerAircraftList.controlledAircraft, nullptr);
    EXPECT_STREQ(world.playerAircraftList.controlledAircraft->properties.name1, "Bison");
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
    ResetGameModes(loop);
    loop.shipSelectIsBeforeGame = 0;
    loop.currentMode = GameScreenMode;
    loop.requestedMode = ShipSelectScreenMode;
    const std::vector<uint8_t> between = RunFrames(loop, 80);
    EXPECT_TRUE(GLCanvas::WritePNG("hangar-between-levels.png", between, kWidth, kHeight));
    EXPECT_DOUBLE_EQ(shipSelectState.fadeTranslucency, 0.75);
    EXPECT_GT(YellowPixels(between, 200, 20, 824, 56), 100) << "the information line";

    if (FaderList* faders = world.effects.faders; faders != nullptr)
    {
        for (Fader* fader = faders->GetFirstLinkedObject(); fader != nullptr; fader = faders->GetNextLinkedObject())
            fader->objectActive = false;
        faders->Update();
    }
    platform::SetClockOverride(nullptr);
    ResetGameModes(loop);
    glBuffer.initialized = 0;
    world.start.worldStartClock = -1.0;
    world.start.worldRandomSeed = -1;
    world.control.gameActive = 0;
    demo_world::Unload();
}

} // namespace
