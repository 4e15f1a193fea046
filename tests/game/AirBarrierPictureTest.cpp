// A demo picket line drawn in a real GL context: level 1 is built, a barrier
// of the second level's kind is started across the view above the aircraft,
// and the frame is saved in the build tree as "air-barrier.png". The beam,
// the posts and the hub show amber against the same frame drawn without the
// barrier, whatever terrain lies under it.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "AirBarrierList.h"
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
constexpr double kPi = 3.14159265358979323846;

// The largest change of colour (summed over red, green and blue) between two
// frames in the square around a point.
double Change(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int cx, int cy, int half)
{
    double best = 0;
    for (int y = cy - half; y <= cy + half; y++)
        for (int x = cx - half; x <= cx + half; x++)
            if (x >= 0 && y >= 0 && x < kWidth && y < kHeight)
            {
                const uint8_t* p = GLCanvas::Pixel(a, x, y, kWidth);
                const uint8_t* q = GLCanvas::Pixel(b, x, y, kWidth);
                best = std::max(best, std::fabs(double(p[0]) - q[0]) + std::fabs(double(p[1]) - q[1]) +
                                          std::fabs(double(p[2]) - q[2]));
            }
    return best;
}

TEST(AirBarrierPicture, APicketLineShowsItsBeamPostsAndHub)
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
    aircraft->x = 900;
    aircraft->y = 1200;
    aircraft->heading = 0;
    AirBarrier* barrier = nullptr;
    ASSERT_TRUE(world.airBarrierList.StartAirBarrierWithResourceID(1000, 900, 1400, kPi / 2, &barrier));
    ASSERT_NE(barrier, nullptr);
    barrier->record.spinFlag = 0;
    for (int i = 0; i < 3; i++)
    {
        aircraft->x = 900;
        aircraft->y = 1200;
        UpdateGameObjects(world);
    }
    ASSERT_TRUE(barrier->IsLive());

    const std::vector<uint8_t> with = DrawFrame();
    EXPECT_TRUE(GLCanvas::WritePNG("air-barrier.png", with, kWidth, kHeight));
    world.airBarrierList.initialized = false;
    const std::vector<uint8_t> without = DrawFrame();
    world.airBarrierList.initialized = true;

    auto screen = [](double wx, double wy) {
        return std::pair<int, int>(
            static_cast<int>(std::lround(world.viewTransform.ScreenX(wx))),
            static_cast<int>(std::lround(world.viewTransform.ScreenY(wy))));
    };
    const double step = barrier->segmentStepX;
    const struct
    {
        const char* what;
        double x, y;
    } parts[] = {
        {"the hub", barrier->bodyX, barrier->bodyY},
        {"the front post", barrier->frontPostX, barrier->frontPostY},
        {"the rear post", barrier->rearPostX, barrier->rearPostY},
        {"the first segment", barrier->firstSegmentX, barrier->firstSegmentY},
        {"the last segment", barrier->firstSegmentX + 2 * step, barrier->firstSegmentY},
    };
    for (const auto& part : parts)
    {
        SCOPED_TRACE(part.what);
        const auto [sx, sy] = screen(part.x, part.y);
        ASSERT_GT(sx, 5);
        ASSERT_LT(sx, kWidth - 5);
        ASSERT_GT(sy, 5);
        ASSERT_LT(sy, kHeight - 5);
        EXPECT_GT(Change(with, without, sx, sy, 3), 60.0);
    }
    // Well away from the barrier the two frames agree.
    const auto [ax, ay] = screen(900.0, 1600.0);
    EXPECT_LT(Change(with, without, ax, ay, 3), 3.0);

    glBuffer.initialized = 0;
    world.sources.controls = savedSource;
    world.start.worldStartClock = -1.0;
    world.start.worldRandomSeed = -1;
    world.control.gameActive = 0;
    demo_world::Unload();
}

} // namespace
