// The goodies' powers on screen, level 1 of the demo scenario drawn at 1024 x 768
// in a real GL context: "goody-escort.png" shows the demo's mega escort
// goody applied (the two wingmen beside the aircraft, the remaining seconds
// over the green pie at the bottom) and the goody inventory strip holding
// the demo's time stop goody at the top; "goody-bomb-ball.png" a mega bomb
// and a mega ball opened at the aircraft.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Collisions.h"
#include "DemoWorld.h"
#include "GLBuffer.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "Game.h"
#include "GameControl.h"
#include "GameFramePicture.h"
#include "GameGlobals.h"
#include "GameLoop.h"
#include "GoodyEffects.h"
#include "GoodyInventory.h"
#include "GoodyManager.h"
#include "PlayerAircraftList.h"
#include "GoodyPowers.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "WorldView.h"
#include "World.h"

namespace {

using game_frame::kHeight;
using game_frame::kWidth;
using game_frame::DrawFrame;

std::vector<std::string> heard;

void Hear(const char* item)
{
    heard.emplace_back(item);
}

// Pixels of a rectangle that pass `test` on their red, green and blue.
template <class Test>
int Pixels(const std::vector<uint8_t>& pixels, int x0, int y0, int x1, int y1, Test test)
{
    int count = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, kHeight); y++)
        for (int x = std::max(x0, 0); x < std::min(x1, kWidth); x++)
        {
            const uint8_t* p = GLCanvas::Pixel(pixels, x, y, kWidth);
            count += test(p[0], p[1], p[2]) ? 1 : 0;
        }
    return count;
}

// The first demo goody record whose field `flag` is on.
uint32_t DemoGoodyWith(uint32_t GoodyPropertiesResource::*flag)
{
    for (uint32_t i = 0; i < goodyManager.ResourceCount(); ++i)
        if (const GoodyPropertiesResource* r = goodyManager.GetGoodyRecord(i); r != nullptr && r->*flag == 1)
            return i;
    return GoodyInventory::kNone;
}

class GoodyPowersPicture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!GLTestContext::Acquire(kWidth, kHeight))
            GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
        ASSERT_TRUE(demo_world::Load(true));
        demo_world::UseDisplaySize(kWidth, kHeight);
        savedSource = world.sources.controls;
        world.sources.controls = &NoWorldControls;
        ASSERT_TRUE(demo_world::StartLevel(11));
        ship = world.playerAircraftList.controlledAircraft;
        ASSERT_NE(ship, nullptr);
        // In the middle of the map, well away from the edges the aircraft turns back from.
        ship->x = world.field.fieldCenterX;
        ship->y = world.field.fieldCenterY;
        Steps(100);
        glBuffer.initialized = 1;
    }
    void TearDown() override
    {
        glBuffer.initialized = 0;
        world.sources.controls = savedSource;
        world.start.worldStartClock = -1.0;
        world.start.worldRandomSeed = -1;
        world.control.gameActive = 0;
        demo_world::Unload();
    }
    static void Steps(int n)
    {
        for (int i = 0; i < n; i++)
            UpdateGameObjects(world);
    }
    WorldControlsSource savedSource = nullptr;
    PlayerAircraft* ship = nullptr;
};

TEST_F(GoodyPowersPicture, TheEscortsFlyBesideTheAircraftUnderTheRemainingTime)
{
    const uint32_t escort = DemoGoodyWith(&GoodyPropertiesResource::megaEscortFlag);
    const uint32_t carried = DemoGoodyWith(&GoodyPropertiesResource::inventoryFlag);
    ASSERT_NE(escort, GoodyInventory::kNone) << "the demo data has a mega escort goody";
    ASSERT_NE(carried, GoodyInventory::kNone) << "the demo data has an inventory goody";
    ASSERT_TRUE(world.inventory.AddGoody(goodyManager.GetResourceIDFromIndex(carried), 2));
    ApplyGoody(world, escort);
    ASSERT_EQ(world.specials.goodyMegaEscortActive, 1);
    Steps(150);
    ASSERT_EQ(ship->escorts.escortActive, 1u);

    heard.clear();
    world.sources.drawPass = &Hear;
    const std::vector<uint8_t> frame = DrawFrame();
    world.sources.drawPass = nullptr;
    EXPECT_TRUE(GLCanvas::WritePNG("goody-escort.png", frame, kWidth, kHeight));
    auto at = [](const char* item) { return std::find(heard.begin(), heard.end(), item) - heard.begin(); };
    EXPECT_LT(at("player aircraft"), at("mega escort"));
    EXPECT_LT(at("mega escort"), at("information panel"));

    // The remaining seconds in faint yellow above the pie, the pie green:
    // against the same frame drawn without the power's display (whatever
    // ground or sea lies under them), the number raises the red and the pie
    // the green.
    world.specials.goodyMegaEscortActive = 0;
    const std::vector<uint8_t> without = DrawFrame();
    world.specials.goodyMegaEscortActive = 1;
    auto raised = [&](int x0, int y0, int x1, int y1, int channel) {
        int count = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                count += GLCanvas::Pixel(frame, x, y, kWidth)[channel] >=
                                 GLCanvas::Pixel(without, x, y, kWidth)[channel] + 30
                             ? 1
                             : 0;
        return count;
    };
    EXPECT_GT(raised(462, 150, 562, 200, 0), 20) << "the number at 0.22 of the height";
    EXPECT_GT(raised(490, 105, 534, 125, 1), 50) << "the pie at 0.15 of the height";
    // The inventory strip under its frame at the top centre.
    auto lit = [](int r, int g, int b) { return r + g + b > 150; };
    EXPECT_GT(Pixels(frame, 512 - 48, kHeight - 112, 512 + 48, kHeight - 16, lit), 100);
}

TEST_F(GoodyPowersPicture, AMegaBombAndAMegaBallOpenAtTheAircraft)
{
    uint32_t index = goodyManager.CreateNewDefaultGoody(MString("bomb and ball"));
    GoodyPropertiesResource* goody = goodyManager.GetGoodyRecord(index);
    ASSERT_NE(goody, nullptr);
    goody->megaBombFlag = goody->megaBallFlag = 1;
    goody->megaBombRadius = 300.0f;
    goody->megaBallRadius = 200.0f;
    ApplyGoody(world, index);
    Steps(60);
    ASSERT_EQ(world.specials.goodyMegaBombActive, 1);
    ASSERT_EQ(world.specials.goodyMegaBallActive, 1);
    heard.clear();
    world.sources.drawPass = &Hear;
    const std::vector<uint8_t> frame = DrawFrame();
    world.sources.drawPass = nullptr;
    EXPECT_TRUE(GLCanvas::WritePNG("goody-bomb-ball.png", frame, kWidth, kHeight));
    auto at = [](const char* item) { return std::find(heard.begin(), heard.end(), item) - heard.begin(); };
    EXPECT_LT(at("player aircraft"), at("mega bomb"));
    EXPECT_LT(at("mega bomb"), at("mega ball"));
    EXPECT_LT(at("mega ball"), at("information panel"));
}

} // namespace
