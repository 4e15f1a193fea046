// The demo's ground boss drawn in a real GL context: the first level is
// built, the crawler fortress is started beside the ship, steps until its
// dome has turned to the ship and its searchlight sweeps, and the frame is
// saved in the build tree as "ground-boss.png". The olive hull with its two
// tracks and two red lamps behind them shows, the red dome on it turned to the
// ship, the pale beam, its dust trails and the flak's sparks near the ship.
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
#include "GroundBossList.h"
#include "PlayerAircraftList.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

using game_frame::kHeight;
using game_frame::kWidth;
using game_frame::DrawFrame;
using game_frame::NoControls;

// The mean of one channel over a square of the frame around a world point.
double Mean(const std::vector<uint8_t>& pixels, double worldX, double worldY, int half, int channel)
{
    const double screenX = world.viewTransform.ScreenX(worldX);
    const double screenY = world.viewTransform.ScreenY(worldY);
    const int cx = static_cast<int>(std::lround(screenX)), cy = static_cast<int>(std::lround(screenY));
    double sum = 0;
    int count = 0;
    for (int y = cy - half; y <= cy + half; y++)
        for (int x = cx - half; x <= cx + half; x++)
            if (x >= 0 && y >= 0 && x < kWidth && y < kHeight)
            {
                sum += GLCanvas::Pixel(pixels, x, y, kWidth)[channel];
                count++;
            }
    return count > 0 ? sum / count : 0;
}

TEST(GroundBossPicture, TheCrawlerFortressShowsWithItsDomeAndSearchlight)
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

    GroundBoss* boss = nullptr;
    ASSERT_TRUE(world.groundBossList.StartGroundBoss(0, aircraft->x + 200, aircraft->y + 60, 0.0, 0.0, 0.0, &boss));
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(boss->images.hull, nullptr) << "the sheets are loaded with the scenario";
    boss->speed = 0;
    boss->motion.phaseRate = 0; // held in place for the picture
    for (int i = 0; i < 300; i++)
    {
        aircraft->x = boss->x - 200;
        aircraft->y = boss->y - 60;
        UpdateGameObjects(world);
    }
    EXPECT_EQ(boss->weapons.searchlightActive, 1u) << "the ship is within the searchlight's range";
    const std::vector<uint8_t> frame = DrawFrame();
    EXPECT_TRUE(GLCanvas::WritePNG("ground-boss.png", frame, kWidth, kHeight));

    // Sampled on the hull beside the dome: the olive deck (green above blue).
    double hx = 0, hy = 0;
    const double s = std::sin(boss->hullHeading), c = std::cos(boss->hullHeading);
    hx = boss->x + 0 * c + 60 * s;
    hy = boss->y - 0 * s + 60 * c;
    const double r = Mean(frame, hx, hy, 4, 0), g = Mean(frame, hx, hy, 4, 1), b = Mean(frame, hx, hy, 4, 2);
    EXPECT_GT(r + g + b, 120.0) << "the hull is drawn";
    EXPECT_GT(g, b + 20.0) << "olive, not the ground";
    // The dome's red over its pivot.
    EXPECT_GT(Mean(frame, boss->topX, boss->topY, 4, 0), Mean(frame, boss->topX, boss->topY, 4, 2) + 30.0);

    world.groundBossList.GetFirstLinkedObject()->objectActive = false;
    world.groundBossList.Update();
    glBuffer.initialized = 0;
    world.sources.controls = savedSource;
    world.start.worldStartClock = -1.0;
    world.start.worldRandomSeed = -1;
    world.control.gameActive = 0;
    demo_world::Unload();
}

} // namespace
