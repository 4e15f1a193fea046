// The warp-out effects drawn in a real GL context: the warp point of the
// demo's first level mid-effect at 1024 x 768, saved in the build tree as
// "warp-mid-effect.png" (particles and squares swirling over the open warp,
// rings and streaks bursting out of it once it has activated), each pair of
// effects adding light around the point; and a particle that waits for its
// delay drawing nothing, whatever an earlier warp left in it.
#include <gtest/gtest.h>

#include <vector>

#include "DemoWorld.h"
#include "GLBuffer.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "Game.h"
#include "GameControl.h"
#include "GameFramePicture.h"
#include "LevelScript.h"
#include "PlayerAircraftList.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "VideoTimer.h"
#include "WarpEffects.h"
#include "World.h"
#include "WarpNexus.h"
#include "WorldView.h"

namespace {

using game_frame::kHeight;
using game_frame::kWidth;

// The red, green and blue summed over a square of the frame.
double Light(const std::vector<uint8_t>& pixels, int cx, int cy, int half)
{
    double sum = 0.0;
    for (int channel = 0; channel < 3; ++channel)
        sum += game_frame::Mean(pixels, cx, cy, half, channel);
    return sum;
}

int LitPixels(const std::vector<uint8_t>& pixels)
{
    int lit = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        lit += pixels[i] + pixels[i + 1] + pixels[i + 2] > 24 ? 1 : 0;
    return lit;
}

class WarpPicture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!GLTestContext::Acquire(kWidth, kHeight))
            GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
        ASSERT_TRUE(demo_world::Load(true));
        demo_world::UseDisplaySize(kWidth, kHeight);
        saved.Save(world.script.warpPointX, world.script.warpPointY, world.specials.warpIsReady, world.specials.warpIsActive, world.specials.playerSpinActive, world.sources.controls,
                   glBuffer.initialized, world.viewTransform.shipTargetX, world.viewTransform.shipTargetY,
                   world.viewTransform.shipTargetDisplayX, world.viewTransform.shipTargetDisplayY);
        world.sources.controls = &game_frame::NoControls;
    }
    void TearDown() override
    {
        world.start.worldStartClock = -1.0;
        world.start.worldRandomSeed = -1;
        world.control.gameActive = 0;
    }
    SavedGlobals saved;
};

TEST_F(WarpPicture, TheWarpPointMidEffectInTheFirstLevel)
{
    ASSERT_TRUE(demo_world::StartLevel(11));
    PlayerAircraft* ship = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(ship, nullptr);
    for (int i = 0; i < 100; ++i)
        UpdateGameObjects(world);
    glBuffer.initialized = 1;
    // The ship waits beside the warp point while the effects build up.
    const double holdX = ship->x, holdY = ship->y;
    const auto hold = [&](int steps) {
        for (int i = 0; i < steps; ++i)
        {
            ship->x = holdX;
            ship->y = holdY;
            UpdateGameObjects(world);
        }
    };
    // The warp point opens as the level script opens it ...
    world.script.warpPointX = holdX + 200.0;
    world.script.warpPointY = holdY + 40.0;
    world.specials.warpIsReady = 1;
    SetUpParticles(world);
    SetUpWarpSquares(world);
    world.effects.warpNexus->StartWarpField(world.script.warpPointX, world.script.warpPointY);
    hold(100);
    world.effects.warpNexus->StartReadyPhase();
    hold(150);
    // Where the warp point is on the screen, under the zoom about the ship.
    const auto onScreen = [](int* cx, int* cy) {
        *cx = static_cast<int>(world.viewTransform.shipTargetDisplayX +
                               world.view.screenScale * (world.script.warpPointX - world.viewTransform.shipTargetX));
        *cy = static_cast<int>(world.viewTransform.shipTargetDisplayY +
                               world.view.screenScale * (world.script.warpPointY - world.viewTransform.shipTargetY));
    };
    const std::vector<uint8_t> open = game_frame::DrawFrame();
    EXPECT_TRUE(GLCanvas::WritePNG("warp-open.png", open, kWidth, kHeight));
    // ... and activates.
    world.effects.warpNexus->StartActivationPhase();
    world.specials.warpIsActive = 1;
    SetUpRings(world);
    SetUpWarp(world);
    hold(120);
    const std::vector<uint8_t> full = game_frame::DrawFrame();
    EXPECT_TRUE(GLCanvas::WritePNG("warp-mid-effect.png", full, kWidth, kHeight));
    int cx = 0, cy = 0;
    onScreen(&cx, &cy);
    ASSERT_GT(cx, 150);
    ASSERT_LT(cx, kWidth - 150);

    // Each pair of effects adds its light, seen without the nexus's own glow.
    SavedGlobals nexusOff;
    nexusOff.Set(world.effects.warpNexus->initialized, 0);
    const std::vector<uint8_t> both = game_frame::DrawFrame();
    world.specials.warpIsActive = 0;
    const std::vector<uint8_t> readyOnly = game_frame::DrawFrame();
    world.specials.warpIsReady = 0;
    const std::vector<uint8_t> none = game_frame::DrawFrame();
    world.specials.warpIsReady = world.specials.warpIsActive = 1;
    // The swirl and the squares crowd the point; the streaks and rings reach far out.
    EXPECT_GT(Light(readyOnly, cx, cy, 32), Light(none, cx, cy, 32) + 30.0);
    EXPECT_GT(Light(both, cx, cy, 300), Light(readyOnly, cx, cy, 300) + 20.0);
}

TEST_F(WarpPicture, ADormantParticleIsNeverDrawn)
{
    ASSERT_TRUE(demo_world::StartLevel(5));
    world.script.warpPointX = 2000.0;
    world.script.warpPointY = 2000.0;
    // The warp point in the middle of the canvas.
    world.viewTransform.shipTargetX = world.script.warpPointX;
    world.viewTransform.shipTargetY = world.script.warpPointY;
    world.viewTransform.shipTargetDisplayX = GLCanvas::kSize / 2;
    world.viewTransform.shipTargetDisplayY = GLCanvas::kSize / 2;
    const auto run = [](int steps) {
        for (int i = 0; i < steps; ++i)
        {
            world.timer.TimeFrame();
            UpdateParticles(world);
        }
    };
    const auto drawn = [] {
        EXPECT_TRUE(GLCanvas::Begin());
        DrawParticles(world);
        return LitPixels(GLCanvas::Read());
    };
    // An earlier warp: every particle swirling, some near the point.
    SetUpParticles(world);
    run(300);
    for (int32_t i = 0; i < world.warp.scaledNumberParticleItems; ++i)
        world.warp.particleItems[i].endTime = world.timer.clock + 1000.0;
    EXPECT_GT(drawn(), 0);

    // The next warp's particles all wait for their delays: nothing is drawn.
    SetUpParticles(world);
    EXPECT_EQ(drawn(), 0);
    run(150);
    EXPECT_GT(drawn(), 0) << "the first ones are on their way in";
}

} // namespace
