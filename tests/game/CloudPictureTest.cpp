// The demo level's clouds drawn in a real GL context: level 1 is built and
// flown for a while, its clouds are brought around the ship (one right over
// it), and the frame is saved in the build tree as "level1-clouds.png",
// beside the same frame without the clouds ("level1-no-clouds.png"). Each
// cloud shows as a soft, pale, see-through mass over the ground, the ship
// and the goodies; what lies under it still shows through.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "CloudList.h"
#include "DemoWorld.h"
#include "GLBuffer.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "Game.h"
#include "GameControl.h"
#include "GameFramePicture.h"
#include "GameLoop.h"
#include "PlayerAircraftList.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

using game_frame::kHeight;
using game_frame::kWidth;
using game_frame::DrawFrame;
using game_frame::NoControls;

struct Brightness
{
    double mean = 0;   // of the three channels
    double spread = 0; // the largest channel less the smallest, averaged
};

Brightness Measure(const std::vector<uint8_t>& pixels, int cx, int cy, int half)
{
    Brightness b;
    int count = 0;
    for (int y = cy - half; y <= cy + half; y++)
        for (int x = cx - half; x <= cx + half; x++)
            if (x >= 0 && y >= 0 && x < kWidth && y < kHeight)
            {
                const uint8_t* p = GLCanvas::Pixel(pixels, x, y, kWidth);
                b.mean += (p[0] + p[1] + p[2]) / 3.0;
                b.spread += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
                count++;
            }
    if (count > 0)
        b.mean /= count, b.spread /= count;
    return b;
}

TEST(CloudPicture, TheFirstLevelsCloudsLieOverTheShipAndLetTheGroundShowThrough)
{
    if (!GLTestContext::Acquire(kWidth, kHeight))
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    ASSERT_TRUE(demo_world::Load(true));
    demo_world::UseDisplaySize(kWidth, kHeight);
    const WorldControlsSource savedSource = world.sources.controls;
    world.sources.controls = &NoControls;
    ASSERT_TRUE(demo_world::StartLevel(23));
    for (int i = 0; i < 250; i++)
        UpdateGameObjects(world);
    glBuffer.initialized = 1;
    const PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);

    // The first cloud right over the ship, the others to its left and right.
    std::vector<Cloud*> clouds;
    for (Cloud* cloud = world.clouds.GetFirstLinkedObject(); cloud != nullptr; cloud = world.clouds.GetNextLinkedObject())
        clouds.push_back(cloud);
    ASSERT_GE(clouds.size(), 3u) << "the first level places three or four clouds";
    const double offsets[][2] = {{0, 0}, {-330, 120}, {330, -120}, {0, 2000}};
    for (size_t i = 0; i < clouds.size(); i++)
    {
        clouds[i]->x = static_cast<float>(aircraft->x + offsets[i][0]);
        clouds[i]->y = static_cast<float>(aircraft->y + offsets[i][1]);
        clouds[i]->rotation = 0;
    }
    const std::vector<uint8_t> withClouds = DrawFrame();
    EXPECT_TRUE(GLCanvas::WritePNG("level1-clouds.png", withClouds, kWidth, kHeight));
    for (Cloud* cloud : clouds)
        cloud->objectActive = false;
    const std::vector<uint8_t> without = DrawFrame();
    EXPECT_TRUE(GLCanvas::WritePNG("level1-no-clouds.png", without, kWidth, kHeight));
    for (Cloud* cloud : clouds)
        cloud->objectActive = true;

    auto screen = [](double x, double y) {
        return std::make_pair(static_cast<int>(std::lround(x + world.viewTransform.shipTargetDisplayX -
                                                           world.viewTransform.shipTargetX)),
                              static_cast<int>(std::lround(y + world.viewTransform.shipTargetDisplayY -
                                                           world.viewTransform.shipTargetY)));
    };
    for (size_t i = 0; i < 3; i++)
    {
        SCOPED_TRACE(i);
        const auto [sx, sy] = screen(clouds[i]->x, clouds[i]->y);
        ASSERT_GT(sx, 60);
        ASSERT_LT(sx, kWidth - 60);
        const Brightness in = Measure(withClouds, sx, sy, 20), under = Measure(without, sx, sy, 20);
        // Paler: brighter and greyer than what lies under it ...
        EXPECT_GT(in.mean, under.mean + 40);
        EXPECT_LT(in.spread, under.spread + 1);
        // ... but not opaque: the ground's detail still shows.
        EXPECT_LT(in.mean, 250);
    }
    // The ship under the first cloud shows through it: the two frames'
    // difference over the ship follows the ship's own pixels.
    {
        const auto [sx, sy] = screen(aircraft->x, aircraft->y);
        const Brightness shipIn = Measure(withClouds, sx, sy, 6), groundIn = Measure(withClouds, sx + 40, sy + 40, 6);
        const Brightness ship = Measure(without, sx, sy, 6), ground = Measure(without, sx + 40, sy + 40, 6);
        EXPECT_GT(std::fabs(shipIn.mean - groundIn.mean), 0.2 * std::fabs(ship.mean - ground.mean));
    }
    // Far from every cloud nothing changed.
    const auto [fx, fy] = screen(aircraft->x, aircraft->y + 340);
    const Brightness farWith = Measure(withClouds, fx, fy, 8), farWithout = Measure(without, fx, fy, 8);
    EXPECT_NEAR(farWith.mean, farWithout.mean, 1.0);

    glBuffer.initialized = 0;
    world.sources.controls = savedSource;
    world.start.worldStartClock = -1.0;
    world.start.worldRandomSeed = -1;
    world.control.gameActive = 0;
    demo_world::Unload();
}

} // namespace
