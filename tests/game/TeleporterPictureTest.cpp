// The demo's portal pair drawn in a real GL context: level 2 is built, the
// two portals are brought beside the ship, the right one closed as after the
// ship came out of it, and the frame is saved in the build tree as
// "level2-teleporters.png". The open portal shows a blue ring around its
// swirl in a blue glow; the closed one adds its red barred ring.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DemoWorld.h"
#include "GLBuffer.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "Game.h"
#include "GameControl.h"
#include "GameLoop.h"
#include "PlayerAircraftList.h"
#include "SharedWorld.h"
#include "TeleporterList.h"
#include "World.h"
#include "WorldFrame.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

std::vector<uint8_t> DrawFrame()
{
    return world_frame::Draw(kWidth, kHeight);
}

std::vector<double> Sums(const std::vector<uint8_t>& pixels, int cx, int cy, int half)
{
    return world_frame::Sums(pixels, kWidth, kHeight, cx, cy, half);
}

void NoControls(WorldControls*, WorldControls*) {}

TEST(TeleporterPicture, TheSecondLevelsPortalsShowOpenAndClosed)
{
    if (!GLTestContext::Acquire(kWidth, kHeight))
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    ASSERT_TRUE(demo_world::Load(true));
    demo_world::UseDisplaySize(kWidth, kHeight);
    const WorldControlsSource savedSource = world.sources.controls;
    world.sources.controls = &NoControls;
    world.start.worldStartClock = 1000.0;
    world.start.worldRandomSeed = 23;
    world.control.gameActive = 0;
    ASSERT_TRUE(BeginNewGame(world, 1) && InitializeGameMode(world));
    for (int i = 0; i < 100; i++)
        UpdateGameObjects(world);
    glBuffer.initialized = 1;
    const PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    ASSERT_EQ(world.teleporterList.LinkedCount(), 2u);
    Teleporter* open = world.teleporterList.GetFirstLinkedObject();
    Teleporter* closed = world.teleporterList.GetNextLinkedObject();
    // Beside the ship, 250 units either way, still for the frame.
    const double offsets[2] = {-250.0, 250.0};
    Teleporter* shown[2] = {open, closed};
    for (int i = 0; i < 2; i++)
    {
        Teleporter& t = *shown[i];
        t.x = static_cast<float>(aircraft->x + offsets[i]);
        t.y = static_cast<float>(aircraft->y);
        for (BaseSprite* sprite : {&t.body, &t.second, &t.disarmed})
        {
            sprite->x = t.x;
            sprite->y = t.y;
        }
    }
    closed->armed = 0;
    const std::vector<uint8_t> frame = DrawFrame();
    EXPECT_TRUE(GLCanvas::WritePNG("level2-teleporters.png", frame, kWidth, kHeight));
    // The same frame without the portals: what they add, whatever lies under them.
    open->objectActive = closed->objectActive = false;
    const std::vector<uint8_t> bare = DrawFrame();
    open->objectActive = closed->objectActive = true;
    std::vector<double> added[2];
    for (int i = 0; i < 2; i++)
    {
        const int sx = static_cast<int>(
            std::lround(world.viewTransform.ScreenX(shown[i]->x)));
        const int sy = static_cast<int>(
            std::lround(world.viewTransform.ScreenY(shown[i]->y)));
        ASSERT_GT(sx, 60);
        ASSERT_LT(sx, kWidth - 60);
        const std::vector<double> with = Sums(frame, sx, sy, 40), without = Sums(bare, sx, sy, 40);
        for (int c = 0; c < 3; c++)
            added[i].push_back(with[c] - without[c]);
    }
    // The open portal adds light, bluer than it is red.
    EXPECT_GT(added[0][0] + added[0][1] + added[0][2], 81 * 81 * 10.0);
    EXPECT_GT(added[0][2], added[0][0]);
    // The closed one adds far more red, from its barred ring.
    EXPECT_GT(added[1][0], added[0][0] + 81 * 81 * 10.0);

    glBuffer.initialized = 0;
    world.sources.controls = savedSource;
    world.start.worldStartClock = -1.0;
    world.start.worldRandomSeed = -1;
    world.control.gameActive = 0;
    demo_world::Unload();
}

} // namespace
