// The demo's ground units drawn in a real GL context: level 2 is built, the
// aircraft is brought near the flak site, and the frame is saved in the
// build tree as "level2-ground-units.png". The test finds the site and its
// searchlight beam against the same frame drawn without the ground units,
// whatever terrain lies under them.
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
#include "GroundUnitList.h"
#include "PlayerAircraftList.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

using game_frame::kHeight;
using game_frame::kWidth;
using game_frame::DrawFrame;
using game_frame::NoControls;

// The summed difference of the two frames over a square.
double Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int cx, int cy, int half)
{
    double sum = 0;
    for (int y = cy - half; y <= cy + half; y++)
        for (int x = cx - half; x <= cx + half; x++)
            if (x >= 0 && y >= 0 && x < kWidth && y < kHeight)
                for (int c = 0; c < 3; c++)
                    sum += std::fabs(double(GLCanvas::Pixel(a, x, y, kWidth)[c]) - GLCanvas::Pixel(b, x, y, kWidth)[c]);
    return sum / ((2 * half + 1) * (2 * half + 1));
}

TEST(GroundUnitPicture, TheFlakSiteAndItsBeamShowOnTheGround)
{
    if (!GLTestContext::Acquire(kWidth, kHeight))
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    ASSERT_TRUE(demo_world::Load(true));
    demo_world::UseDisplaySize(kWidth, kHeight);
    const WorldControlsSource savedSource = world.sources.controls;
    world.sources.controls = &NoControls;
    world.start.worldStartClock = 1000.0;
    world.start.worldRandomSeed = 31;
    world.control.gameActive = 0;
    ASSERT_TRUE(BeginNewGame(world, 1));
    ASSERT_TRUE(InitializeGameMode(world));
    glBuffer.initialized = 1;
    PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    GroundUnit* site = nullptr;
    for (GroundUnit* u = world.groundUnitList.GetFirstLinkedObject(); u != nullptr; u = world.groundUnitList.GetNextLinkedObject())
        if (u->record.searchlightFlag == 1)
            site = u;
    ASSERT_NE(site, nullptr);
    // Beside the site, within its searchlight's range, for a second and a half.
    for (int i = 0; i < 150; i++)
    {
        aircraft->x = site->x - 220;
        aircraft->y = site->y - 120;
        aircraft->heading = 0;
        aircraft->supplies.invincible = 1;
        UpdateGameObjects(world);
    }
    ASSERT_EQ(site->attacks.searchlight.active, 1);

    const std::vector<uint8_t> with = DrawFrame();
    EXPECT_TRUE(GLCanvas::WritePNG("level2-ground-units.png", with, kWidth, kHeight));
    world.groundUnitList.initialized = false;
    const std::vector<uint8_t> without = DrawFrame();
    world.groundUnitList.initialized = true;

    auto screen = [](double wx, double wy) {
        return std::pair<int, int>(
            static_cast<int>(std::lround(world.viewTransform.ScreenX(wx))),
            static_cast<int>(std::lround(world.viewTransform.ScreenY(wy))));
    };
    // The site's base and top where it stands.
    const auto [sx, sy] = screen(site->x, site->y);
    ASSERT_GT(sx, 40);
    ASSERT_LT(sx, kWidth - 40);
    const double atSite = Difference(with, without, sx, sy, 12);
    EXPECT_GT(atSite, 20.0);
    // The beam half way along its length glows over the ground.
    const double mx = site->x + 0.6 * site->attacks.searchlight.length * std::sin(site->attacks.searchlight.angle);
    const double my = site->y + 0.6 * site->attacks.searchlight.length * std::cos(site->attacks.searchlight.angle);
    const auto [bx, by] = screen(mx, my);
    EXPECT_GT(Difference(with, without, bx, by, 2), 10.0);
    // Behind the site, away from its beam, the frames differ far less than at the site.
    const double away = site->attacks.searchlight.angle + std::acos(-1.0);
    const auto [fx, fy] = screen(site->x + 150 * std::sin(away), site->y + 150 * std::cos(away));
    EXPECT_LT(Difference(with, without, fx, fy, 3), atSite / 4.0) << atSite;

    glBuffer.initialized = 0;
    world.sources.controls = savedSource;
    world.start.worldStartClock = -1.0;
    world.start.worldRandomSeed = -1;
    world.control.gameActive = 0;
    demo_world::Unload();
}

} // namespace
