// The demo's air boss drawn in a real GL context: level 3 is built, its air
// boss phase started and the boss brought beside the ship once it has
// arrived; the frame is saved in the build tree as "level3-air-boss.png".
// The bomber shows grey over the ground with its four propellers; dying, it
// is drawn with a red cast that grows with its fall.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BossList.h"
#include "DemoWorld.h"
#include "GLBuffer.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "Game.h"
#include "GameControl.h"
#include "GameLoop.h"
#include "LevelScript.h"
#include "PlayerAircraftList.h"
#include "SharedWorld.h"
#include "WorldFrame.h"
#include "World.h"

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

// How many pixels of the square differ between two frames.
int Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int cx, int cy, int half)
{
    return world_frame::Changed(a, b, kWidth, kHeight, cx, cy, half);
}

void NoControls(WorldControls*, WorldControls*) {}

TEST(AirBossPicture, TheThirdLevelsBomberShowsAndBurnsRed)
{
    if (!GLTestContext::Acquire(kWidth, kHeight))
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    ASSERT_TRUE(demo_world::Load(true));
    demo_world::UseDisplaySize(kWidth, kHeight);
    const WorldControlsSource savedSource = world.sources.controls;
    const LevelScriptWorld savedWorld = world.sources.levelScript;
    InstallLevelScriptWorld(world);
    world.sources.controls = &NoControls;
    world.start.worldStartClock = 1000.0;
    world.start.worldRandomSeed = 31;
    world.control.gameActive = 0;
    ASSERT_TRUE(BeginNewGame(world, 2) && InitializeGameMode(world));
    world.step.gameLevelMode = LevelAirBossStart;
    for (int i = 0; i < 450; i++)
        UpdateGameObjects(world);
    glBuffer.initialized = 1;
    const PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    Boss* boss = world.bossList.GetFirstLinkedObject();
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(boss->arrived, 1);
    // To the ship's left, flying up the screen, still for the frame.
    auto place = [&] {
        boss->x = aircraft->x - 240;
        boss->y = aircraft->y;
        boss->heading = 0, boss->headingSin = 0, boss->headingCos = 1;
        boss->base.x = boss->x, boss->base.y = boss->y, boss->base.angle = 0;
        for (uint32_t i = 0; i < 4; i++)
            boss->FramePoint(boss->properties.overlayX[i], boss->properties.overlayY[i], &boss->overlay[i].x,
                             &boss->overlay[i].y);
        for (uint32_t i = 0; i < 3; i++)
        {
            double tx = 0, ty = 0;
            boss->FramePoint(boss->properties.turretX[i], boss->properties.turretY[i], &tx, &ty);
            boss->mounts.turrets[i].UpdateProperties(tx, ty, 0, 0, boss->properties.turretAngle[i] * M_PI / 180.0,
                                              boss->properties.turretAltitude[i]);
        }
    };
    place();
    const std::vector<uint8_t> frame = DrawFrame();
    EXPECT_TRUE(GLCanvas::WritePNG("level3-air-boss.png", frame, kWidth, kHeight));
    boss->objectActive = false;
    const std::vector<uint8_t> bare = DrawFrame();
    boss->objectActive = true;
    const int sx = static_cast<int>(std::lround(world.viewTransform.ScreenX(boss->x)));
    const int sy = static_cast<int>(std::lround(world.viewTransform.ScreenY(boss->y)));
    ASSERT_GT(sx, 120);
    ASSERT_LT(sx, kWidth - 120);
    // The bomber covers much of a square of its size, wings and all.
    EXPECT_GT(Changed(frame, bare, sx, sy, 90), 181 * 181 / 6);
    // A propeller is drawn over the outer left engine.
    EXPECT_GT(Changed(frame, bare, sx - 66, sy + 34, 8), 20);
    // The tail turret stands on the tail, where the bare hull was before.
    boss->properties.turretFlag[2] = 0;
    const std::vector<uint8_t> noTailTurret = DrawFrame();
    boss->properties.turretFlag[2] = 1;
    EXPECT_GT(Changed(frame, noTailTurret, sx, sy - 40, 10), 20);

    // Dying, the same bomber is redder than it was.
    boss->state = Boss::kDying;
    boss->damage.dyingProgress = 0.8;
    const std::vector<uint8_t> dying = DrawFrame();
    EXPECT_TRUE(GLCanvas::WritePNG("level3-air-boss-dying.png", dying, kWidth, kHeight));
    const std::vector<double> plain = Sums(frame, sx, sy, 20), red = Sums(dying, sx, sy, 20);
    EXPECT_LT(red[1], plain[1] * 0.7) << "green falls away";
    EXPECT_GT(red[0] - red[1], plain[0] - plain[1] + 21 * 21 * 20.0) << "red stands out";

    glBuffer.initialized = 0;
    world.sources.controls = savedSource;
    world.sources.levelScript = savedWorld;
    world.start.worldStartClock = -1.0;
    world.start.worldRandomSeed = -1;
    world.control.gameActive = 0;
    demo_world::Unload();
}

} // namespace
