// The warp-out in the demo's first level, stepped headless as the game runs
// it: the level script sets the effects up as the warp point opens, the ship
// enters and the warp activates, the world step runs each only while its
// flag is up, the spin carries the ship in and holds it there to the level's
// end; the next level's first step leaves its ship where it was placed; and
// the light restart of a level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Billboard.h"
#include "DamageRules.h"
#include "DebrisList.h"
#include "DemoLevelWorld.h"
#include "DemoWorld.h"
#include "SharedWorld.h"
#include "VideoTimer.h"
#include "WorldView.h"
#include "WarpEffects.h"
#include "World.h"

namespace {

class WarpOutWorld : public DemoLevelWorld
{
protected:
    WarpOutWorld() : DemoLevelWorld(0, 31) {}
    // Steps until `done` holds, at most `seconds` of game time.
    template <class Done>
    static bool StepUntil(Done done, double seconds)
    {
        for (int n = static_cast<int>(seconds * 100.0); n > 0; --n)
        {
            UpdateGameObjects(world);
            if (done())
                return true;
        }
        return false;
    }
    static double Now() { return world.timer.clock; }
    double FromWarp() const { return std::hypot(ship->x - world.script.warpPointX, ship->y - world.script.warpPointY); }
    static int32_t LiveParticles()
    {
        int32_t n = 0;
        for (int32_t i = 0; i < world.warp.scaledNumberParticleItems; ++i)
            n += world.warp.particleItems[i].live;
        return n;
    }
};

TEST_F(WarpOutWorld, TheWarpOutPlaysTheEffectsAndSpinsTheShipIntoTheWarp)
{
    Steps(50);
    // The level's work done: the script goes on to the warp-out.
    world.step.gameLevelMode = LevelWarpPrepare;
    ASSERT_TRUE(StepUntil([] { return world.specials.warpIsReady == 1; }, 10.0));
    EXPECT_GT(world.warp.scaledNumberParticleItems, 0);
    EXPECT_EQ(LiveParticles(), 0) << "set up dormant as the point opens";
    EXPECT_EQ(world.specials.warpIsActive, 0);
    Steps(100);
    EXPECT_GT(LiveParticles(), 0);
    const double squareX = world.warp.warpSquareItems[0][0].x;
    Steps(20);
    EXPECT_NE(world.warp.warpSquareItems[0][0].x, squareX) << "the squares hover";
    if (world.specials.warpIsActive == 0)
    {
        EXPECT_EQ(world.warp.ringItems[0].live, 0) << "no rings before the warp activates";
    }

    ASSERT_TRUE(StepUntil([] { return world.step.gameLevelMode >= LevelWarpApproach; }, 5.0)) << world.step.gameLevelMode;
    if (world.step.gameLevelMode == LevelWarpApproach)
    {
        // The pilot flies level into the warp circle, 300 units out on its
        // side, clear of the map's edges, where the aircraft would loop back.
        const double bearing = std::atan2(ship->y - world.script.warpPointY, ship->x - world.script.warpPointX);
        const double targetX =
            std::clamp(world.script.warpPointX + 300.0 * std::cos(bearing), world.view.edgeAvoidanceMinimumMapShipX + 8,
                       world.view.edgeAvoidanceMaximumMapShipX - 8);
        const double targetY =
            std::clamp(world.script.warpPointY + 300.0 * std::sin(bearing), world.view.edgeAvoidanceMinimumMapShipY + 8,
                       world.view.edgeAvoidanceMaximumMapShipY - 8);
        ASSERT_TRUE(StepUntil(
            [&] {
                ship->x = targetX;
                ship->y = targetY;
                ship->maneuver = PlayerAircraft::kNoManeuver;
                return world.step.gameLevelMode == LevelWarpAnnounce;
            },
            1.0))
            << world.step.gameLevelMode;
    }
    // (Where the warp point opened near the ship, it has flown in by itself.)
    EXPECT_GE(world.step.gameLevelMode, LevelWarpAnnounce);
    EXPECT_EQ(world.specials.playerSpinActive, 1);
    const double spinStart = world.warp.playerSpinStartTime;
    EXPECT_LT(world.warp.playerSpinStartDistance, 400.0);
    const double endDistance = world.warp.playerSpinEndDistance;
    EXPECT_DOUBLE_EQ(endDistance, 0.1 * world.warp.playerSpinStartDistance);

    // From here on nobody steers: the spin carries the ship in.
    double last = world.warp.playerSpinStartDistance;
    ASSERT_TRUE(StepUntil(
        [&] {
            EXPECT_LE(FromWarp(), last + 1e-6);
            last = FromWarp();
            return world.specials.warpIsActive == 1;
        },
        8.0));
    EXPECT_GT(world.warp.scaledNumberRingItems, 0);
    EXPECT_GT(world.warp.scaledNumberWarpItems, 0);
    Steps(150);
    int32_t rings = 0, streaks = 0;
    for (int32_t i = 0; i < world.warp.scaledNumberRingItems; ++i)
        rings += world.warp.ringItems[i].live;
    for (int32_t i = 0; i < world.warp.scaledNumberWarpItems; ++i)
        streaks += world.warp.warpItems[i].live;
    EXPECT_GT(rings, 0);
    EXPECT_GT(streaks, 0);

    ASSERT_TRUE(StepUntil([&] { return Now() >= spinStart + kPlayerSpinSeconds; }, 6.0));
    EXPECT_NEAR(FromWarp(), endDistance, 0.05);
    // The warp-out runs on to the level's end and the world behind the
    // closing fade, the ship held where the spin left it.
    ASSERT_TRUE(StepUntil([] { return world.requests.startNextLevel == 1; }, 20.0)) << world.step.gameLevelMode;
    EXPECT_EQ(world.step.gameLevelMode, LevelEnd);
    Steps(300);
    EXPECT_EQ(world.step.gameLevelMode, LevelEnd);
    EXPECT_NEAR(FromWarp(), endDistance, 1e-6);
}

// The world step runs each effect only while its flag is up.
TEST_F(WarpOutWorld, EachEffectRunsOnlyWhileItsFlagIsUp)
{
    world.script.warpPointX = ship->x + 200.0;
    world.script.warpPointY = ship->y;
    SetUpParticles(world);
    SetUpRings(world);
    SetUpPlayerSpin(world);
    world.specials.warpIsReady = world.specials.warpIsActive = world.specials.playerSpinActive = 0;
    const double spinAngle = world.warp.playerSpinAngle;
    Steps(200);
    EXPECT_EQ(LiveParticles(), 0);
    EXPECT_EQ(world.warp.particleItems[0].started, 0);
    EXPECT_EQ(world.warp.ringItems[0].live, 0);
    EXPECT_EQ(world.warp.playerSpinAngle, spinAngle);
}

// The next level's first step must not carry on the last level's spin: its
// ship stays where the level's build placed it.
TEST_F(WarpOutWorld, TheNextLevelsShipIsNotCarriedBackToTheOldWarpPoint)
{
    ASSERT_TRUE(InitializeGameMode(world));
    const double placedX = ship->x, placedY = ship->y;
    // A warp-out left running: the spin started long ago far away.
    world.script.warpPointX = placedX + 3000.0;
    world.script.warpPointY = placedY - 3000.0;
    world.specials.playerSpinActive = 1;
    world.warp.playerSpinStartTime = -50.0;
    world.warp.playerSpinStartDistance = 500.0;
    world.warp.playerSpinEndDistance = 50.0;
    world.specials.warpIsReady = world.specials.warpIsActive = 1;
    ASSERT_TRUE(InitializeGameMode(world));
    EXPECT_NEAR(ship->x, placedX, 1.0);
    EXPECT_NEAR(ship->y, placedY, 1.0);
    EXPECT_EQ(world.specials.playerSpinActive, 0);
    EXPECT_EQ(world.specials.warpIsReady, 0);
    EXPECT_EQ(world.specials.warpIsActive, 0);
}

// The light restart: the clock a ship selection held comes back, no shot is
// left, debris flies on from now, held buttons and the game-over delay are
// cleared, and one world step runs.
TEST_F(WarpOutWorld, RestartGameModeResumesTheLevelWithoutRebuildingIt)
{
    SavedGlobals restore;
    restore.Save(world.step.shipSelected, world.step.shipSelectStartTime);
    Steps(100);
    demo_world::FillPools(0, 5);
    ASSERT_GT(demo_world::LiveProjectiles(), 0u);
    Debris* piece = world.effects.debris->GetFirstLinkedObject();
    ASSERT_NE(piece, nullptr);

    struct Case
    {
        const char* name;
        int32_t selected;
    };
    for (const Case& c : {Case{"after a ship selection", 1}, Case{"without one", 0}})
    {
        SCOPED_TRACE(c.name);
        const double before = Now();
        world.step.shipSelected = c.selected;
        world.step.shipSelectStartTime = before - 40.0;
        world.timer.clockOffset = 3.0;
        world.step.gameOverStarted = 1;
        world.step.gameOverStart = before;
        world.step.weapon1KeyPressed = world.step.useGoodyPressed = 1;
        piece->startTime = static_cast<float>(before - 100.0);
        const uint64_t steps = world.counters.stepsRun;
        RestartGameMode(world);
        EXPECT_EQ(world.counters.stepsRun, steps + 1);
        const double resumedFrom = c.selected == 1 ? before - 40.0 : before;
        EXPECT_NEAR(Now(), resumedFrom + 0.01, 1e-9);
        EXPECT_EQ(world.timer.clockOffset, c.selected == 1 ? 0.0 : 3.0);
        EXPECT_EQ(world.step.shipSelected, 0);
        EXPECT_EQ(world.step.shipSelectStartTime, c.selected == 1 ? 0.0 : before - 40.0);
        EXPECT_EQ(demo_world::LiveProjectiles(), 0u);
        if (piece->objectActive && piece->state != Debris::kDebrisStateLanded)
        {
            EXPECT_NEAR(piece->startTime, resumedFrom, 0.01);
        }
        EXPECT_EQ(world.step.gameOverStarted, 0);
        EXPECT_EQ(world.step.gameOverStart, 0.0);
        EXPECT_EQ(world.step.weapon1KeyPressed, 0);
        EXPECT_EQ(world.step.useGoodyPressed, 0);
    }
}

} // namespace
