// The demo level's first fence drawn in a real GL context: level 1 is built,
// the aircraft is brought below the fence, and the frame is saved in the build
// tree as "level1-map-barriers.png". The fence shows as a bright cyan bar
// between two pylons; the test finds it against the same frame drawn without
// the barriers, whatever terrain lies under it.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "DemoWorld.h"
#include "GLBuffer.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "Game.h"
#include "GameControl.h"
#include "GameFramePicture.h"
#include "GameLoop.h"
#include "MapBarrierList.h"
#include "PlayerAircraftList.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

using game_frame::kHeight;
using game_frame::kWidth;
using game_frame::DrawFrame;
using game_frame::Mean;
using game_frame::NoControls;

TEST(MapBarrierPicture, TheFirstFenceShowsAsABrightBarBetweenItsPylons)
{
    if (!GLTestContext::Acquire(kWidth, kHeight))
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    ASSERT_TRUE(demo_world::Load(true));
    demo_world::UseDisplaySize(kWidth, kHeight);
    const WorldControlsSource savedSource = world.sources.controls;
    world.sources.controls = &NoControls;
    ASSERT_TRUE(demo_world::StartLevel(23));
    glBuffer.initialized = 1;
    PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    // Below the fence from (300, 1800) to (800, 1800), facing it.
    aircraft->x = 550;
    aircraft->y = 1630;
    aircraft->heading = 0;
    for (int i = 0; i < 3; i++)
        UpdateGameObjects(world);
    aircraft->x = 550;
    aircraft->y = 1630;
    UpdateGameObjects(world);

    const std::vector<uint8_t> with = DrawFrame();
    EXPECT_TRUE(GLCanvas::WritePNG("level1-map-barriers.png", with, kWidth, kHeight));
    world.mapBarrierList.initialized = false;
    const std::vector<uint8_t> without = DrawFrame();
    world.mapBarrierList.initialized = true;

    auto screen = [](double wx, double wy) {
        return std::pair<int, int>(
            static_cast<int>(std::lround(world.viewTransform.ScreenX(wx))),
            static_cast<int>(std::lround(world.viewTransform.ScreenY(wy))));
    };
    // Along the bar and at both pylons the frame is brighter in blue than without the fence.
    for (double wx : {300.0, 400.0, 550.0, 700.0, 800.0})
    {
        SCOPED_TRACE(wx);
        const auto [sx, sy] = screen(wx, 1800.0);
        ASSERT_GT(sx, 5);
        ASSERT_LT(sx, kWidth - 5);
        ASSERT_GT(sy, 5);
        ASSERT_LT(sy, kHeight - 5);
        EXPECT_GT(Mean(with, sx, sy, 2, 2), Mean(without, sx, sy, 2, 2) + 40.0);
    }
    // Away from the fence the two frames agree.
    const auto [ax, ay] = screen(550.0, 1900.0);
    EXPECT_NEAR(Mean(with, ax, ay, 3, 2), Mean(without, ax, ay, 3, 2), 2.0);

    glBuffer.initialized = 0;
    world.sources.controls = savedSource;
    world.start.worldStartClock = -1.0;
    world.start.worldRandomSeed = -1;
    world.control.gameActive = 0;
    demo_world::Unload();
}

} // namespace
