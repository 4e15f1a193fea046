// The warp-out effects without a window, from fixed seeds: the item counts
// at each graphical complexity with the same start stagger, the particles'
// mini distortions beside the warp point, the streaks' five spokes, the spin
// that carries the controlled aircraft in and holds it at its end distance,
// and no heap allocation while they all run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "AllocationCounter.h"
#include "DistortionList.h"
#include "EffectsTestState.h"
#include "Game.h"
#include "General.h"
#include "GraphicalComplexity.h"
#include "LevelScript.h"
#include "PlayerAircraft.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "SpriteManager.h"
#include "WarpEffects.h"
#include "World.h"
#include "WorldTables.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kWarpX = 1500.0, kWarpY = 900.0;

// The test's own table, lent to the world: its conversions at a complexity's
// quantity factor (rounded to nearest).
WorldTables testTables;
WorldConversions& testComplexity = testTables.conversions;

class WarpEffectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved.Save(world.script.warpPointX, world.script.warpPointY, world.specials.warpIsReady, world.specials.warpIsActive,
                   world.specials.playerSpinActive, world.tables, testComplexity,
                   world.warp.scaledNumberParticleItems, world.warp.scaledNumberWarpSquareItems,
                   world.warp.scaledNumberRingItems, world.warp.scaledNumberWarpItems, world.random.currentSeed);
        saved.Save(world.effects.distortions, world.playerAircraftList.controlledAircraft);
        world.script.warpPointX = kWarpX;
        world.script.warpPointY = kWarpY;
        world.tables = &testTables;
        world.specials.warpIsReady = world.specials.warpIsActive = world.specials.playerSpinActive = 0;
        world.random.Seed(4242);
        state.timer.clock = 500.0;
        worldClock.emplace(state.timer.clock);
        // The effects' sprites, so that every item has an image (the streak's frame 64 high).
        for (uint32_t id = kWarpStreakSpriteID; id <= kWarpSquareFirstSpriteID + 5; ++id)
            ASSERT_TRUE(state.AddSheet(id, id == kWarpParticleSpriteID ? 4 : 1, 0.0, 0,
                                       id == kWarpStreakSpriteID ? 64 : 32));
    }
    void TearDown() override
    {
        // The items keep this test's sprites: none may outlive it.
        for (WarpParticleItem& p : world.warp.particleItems)
            p = WarpParticleItem();
        for (auto& chain : world.warp.warpSquareItems)
            for (WarpSquareItem& q : chain)
                q = WarpSquareItem();
        for (WarpRingItem& r : world.warp.ringItems)
            r = WarpRingItem();
        for (WarpStreakItem& w : world.warp.warpItems)
            w = WarpStreakItem();
    }
    void SetUpEverything()
    {
        SetUpParticles(world);
        SetUpWarpSquares(world);
        SetUpRings(world);
        SetUpWarp(world);
        world.specials.warpIsReady = world.specials.warpIsActive = 1;
    }
    // A distortion list of its own whose starts the test can read.
    DistortionList& Distortions()
    {
        general.distortionsOff = 0;
        distortions = std::make_unique<DistortionList>();
        distortions->videoTimer = &state.timer;
        EXPECT_TRUE(distortions->Initialize(&general.distortionsOff));
        distortions->detailLevel = 0;
        EXPECT_TRUE(distortions->SetUpDistortions());
        world.effects.distortions = distortions.get();
        return *distortions;
    }
    void Step(double seconds)
    {
        Run(seconds, [] { UpdateWarpEffects(world); });
    }
    // The effects run on the world's clock, which keeps time with the test's.
    void Run(double seconds, const std::function<void()>& step)
    {
        state.Run(seconds, [&] {
            world.timer.clock = state.timer.clock;
            step();
        });
    }

    SavedGlobals saved;
    EffectsTestState state;
    std::optional<HeldWorldClock> worldClock;
    SavedGlobals distortionsOff{general.distortionsOff};
    std::unique_ptr<DistortionList> distortions;
    PlayerAircraft ship;
};

// Each complexity scales the four counts, rounded; the stagger of the
// starts spans the same times whatever the count.
TEST_F(WarpEffectsTest, CountsFollowTheComplexityAndTheStaggerKeepsItsSpan)
{
    struct Case
    {
        double factor;
        int32_t particles, squares, rings, streaks;
    };
    const Case cases[] = {{1.0, 100, 25, 50, 1000}, {0.8, 80, 20, 40, 800}, {0.6, 60, 15, 30, 600},
                          {0.4, 40, 10, 20, 400},   {0.2, 20, 5, 10, 200}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.factor);
        testComplexity.complexityFactor = c.factor;
        const double now = state.timer.clock;
        SetUpEverything();
        EXPECT_EQ(world.warp.scaledNumberParticleItems, c.particles);
        EXPECT_EQ(world.warp.scaledNumberWarpSquareItems, c.squares);
        EXPECT_EQ(world.warp.scaledNumberRingItems, c.rings);
        EXPECT_EQ(world.warp.scaledNumberWarpItems, c.streaks);
        // The first of each starts at once, the last just short of the span's end.
        EXPECT_DOUBLE_EQ(world.warp.particleItems[0].startDelay, now);
        EXPECT_GE(world.warp.particleItems[c.particles - 1].startDelay, now + 1.9);
        EXPECT_LT(world.warp.particleItems[c.particles - 1].startDelay, now + 2.0);
        EXPECT_DOUBLE_EQ(world.warp.ringItems[0].startTime, now);
        EXPECT_GE(world.warp.ringItems[c.rings - 1].startTime, now + 3.9);
        EXPECT_LT(world.warp.ringItems[c.rings - 1].startTime, now + 4.0);
        EXPECT_GE(world.warp.warpItems[c.streaks - 1].startTime, now + 3.9);
        EXPECT_LT(world.warp.warpItems[c.streaks - 1].startTime, now + 4.0);
        // Every chain fades in from its head, the tail fainter.
        for (int32_t g = 0; g < kWarpSquareGroups; ++g)
            EXPECT_GT(world.warp.warpSquareItems[g][0].maximumOpacity,
                      world.warp.warpSquareItems[g][c.squares - 1].maximumOpacity);

        // Run the whole warp-out: everything set up has run, and nothing past the counts.
        const WarpRingItem ringPast = world.warp.ringItems[c.rings < kWarpRingItems ? c.rings : 0];
        const WarpStreakItem streakPast = world.warp.warpItems[c.streaks < kWarpStreakItems ? c.streaks : 0];
        Step(7.0);
        int32_t ringsRun = 0, streaksRun = 0;
        for (int32_t i = 0; i < c.rings; ++i)
            ringsRun += world.warp.ringItems[i].scale != world.warp.ringItems[i].startScale ? 1 : 0;
        for (int32_t i = 0; i < c.streaks; ++i)
            streaksRun += world.warp.warpItems[i].length != world.warp.warpItems[i].startLength ? 1 : 0;
        EXPECT_EQ(ringsRun, c.rings);
        EXPECT_EQ(streaksRun, c.streaks);
        if (c.rings < kWarpRingItems)
        {
            EXPECT_EQ(world.warp.ringItems[c.rings].scale, ringPast.scale);
        }
        if (c.streaks < kWarpStreakItems)
        {
            EXPECT_EQ(world.warp.warpItems[c.streaks].length, streakPast.length);
        }
        for (int32_t i = 0; i < c.particles; ++i)
            EXPECT_EQ(world.warp.particleItems[i].live, 1) << i;
        // Rings and streaks run once: all over after 7 s.
        for (int32_t i = 0; i < c.rings; ++i)
            EXPECT_EQ(world.warp.ringItems[i].live, 0) << i;
        for (int32_t i = 0; i < c.streaks; ++i)
            EXPECT_EQ(world.warp.warpItems[i].live, 0) << i;
    }
}

// A particle stays dormant (neither advanced nor live, so never drawn) until
// its delay has passed, whatever an earlier warp left in it; then it swirls
// inwards, ever closer to the warp point, and is respawned far out.
TEST_F(WarpEffectsTest, ADormantParticleWaitsForItsDelayThenSwirlsIn)
{
    testComplexity.complexityFactor = 1.0;
    SetUpParticles(world);
    world.specials.warpIsReady = 1;
    Step(3.0); // an earlier warp: every particle live
    for (int32_t i = 0; i < world.warp.scaledNumberParticleItems; ++i)
        world.warp.particleItems[i].endTime = state.timer.clock + 100.0;

    const double setUpAt = state.timer.clock;
    SetUpParticles(world);
    Step(0.5);
    for (int32_t i = 0; i < world.warp.scaledNumberParticleItems; ++i)
    {
        const WarpParticleItem& p = world.warp.particleItems[i];
        const bool due = state.timer.clock > p.startDelay;
        EXPECT_EQ(p.live, due ? 1 : 0) << i;
        EXPECT_EQ(p.started, due ? 1 : 0) << i;
        if (!due)
        {
            EXPECT_GT(p.startDelay, setUpAt + 0.49) << i;
        }
    }

    // One particle's flight: from 288 to 576 units out to a few units from
    // the point, closing in ever faster, its brightness up and down again.
    const WarpParticleItem& p = world.warp.particleItems[0];
    const double bornAt = p.startTime;
    std::vector<double> distances;
    double peak = 0.0;
    Run(2.0, [&] {
        UpdateParticles(world);
        if (p.startTime != bornAt)
            return;
        distances.push_back(std::hypot(p.x - kWarpX, p.y - kWarpY));
        peak = std::max(peak, p.brightness);
    });
    EXPECT_NE(p.startTime, bornAt) << "a life lasts 0.75 to 1.5 s, then the particle is respawned";
    ASSERT_GT(distances.size(), 10u);
    EXPECT_GE(distances.front(), 200.0);
    EXPECT_LE(distances.front(), 600.0);
    const double half = distances[distances.size() / 2];
    EXPECT_LT(half, distances.front() - 50.0);
    EXPECT_LT(distances.back(), half);
    EXPECT_LT(distances.back(), 32.0);
    EXPECT_GT(peak, 0.24);
    EXPECT_LE(peak, 0.5);
}

// The four mini distortions come every 2.25 s, staggered by a quarter of
// that, and always lie 128 to 256 units right of and above the warp point.
TEST_F(WarpEffectsTest, TheMiniDistortionsLieUpAndRightOfTheWarpPoint)
{
    DistortionList& list = Distortions();
    testComplexity.complexityFactor = 0.2;
    SetUpParticles(world);
    world.specials.warpIsReady = 1;
    std::vector<double> starts;
    Run(9.0, [&] {
        UpdateWarpEffects(world);
        for (int i = 0; i < DistortionList::kDistortionCount; ++i)
        {
            Distortion& d = list.objects[i];
            if (!d.objectActive)
                continue;
            EXPECT_EQ(d.size, Distortion::kMedium);
            EXPECT_EQ(d.type, 6);
            EXPECT_GE(d.x - kWarpX, 128.0);
            EXPECT_LT(d.x - kWarpX, 256.0);
            EXPECT_GE(d.y - kWarpY, 128.0);
            EXPECT_LT(d.y - kWarpY, 256.0);
            starts.push_back(state.timer.clock);
            d.objectActive = false; // the slot free for the next, so that every start is seen
        }
    });
    // At 0, 0.5625, 1.125 and 1.6875 s after the set-up, then every 2.25 s: 16 in 9 s.
    EXPECT_EQ(starts.size(), 16u);
}

// Streak i and streak i + 5 start on the same spoke; the first spoke points
// along -y from the warp point, each next one 72 degrees on.
TEST_F(WarpEffectsTest, StreaksShareFiveSpokes)
{
    for (double f : {1.0, 0.2})
    {
        testComplexity.complexityFactor = f;
        SetUpWarp(world);
        const int32_t n = world.warp.scaledNumberWarpItems;
        for (int32_t i = 0; i + 5 < n; ++i)
            ASSERT_DOUBLE_EQ(world.warp.warpItems[i].angle, world.warp.warpItems[i + 5].angle) << i;
        for (int32_t spoke = 0; spoke < 5; ++spoke)
        {
            const double a = world.warp.warpItems[spoke].angle;
            const double expected = -kPi / 2 + spoke * 2 * kPi / 5;
            EXPECT_NEAR(std::cos(a), std::cos(expected), 1e-12);
            EXPECT_NEAR(std::sin(a), std::sin(expected), 1e-12);
        }
        EXPECT_NEAR(std::cos(world.warp.warpItems[0].angle), 0.0, 1e-12);
        EXPECT_NEAR(std::sin(world.warp.warpItems[0].angle), -1.0, 1e-12);
        EXPECT_EQ(world.warp.warpItems[0].centreX, kWarpX);
        EXPECT_EQ(world.warp.warpItems[0].centreY, kWarpY);
    }
    // The streaks grow longer as they fly out; their stretch is the length over the frame's height.
    testComplexity.complexityFactor = 1.0;
    SetUpWarp(world);
    world.specials.warpIsActive = 1;
    Step(0.5);
    const WarpStreakItem& s = world.warp.warpItems[0];
    ASSERT_EQ(s.live, 1);
    EXPECT_GT(s.length, s.startLength);
    EXPECT_GT(s.distance, s.startDistance);
    EXPECT_DOUBLE_EQ(s.lengthScale, s.length / 64.0);
}

// A ship that enters the warp 400 units out circles clockwise at 400 and is
// carried in to 40 after 5 s; the warp-out runs longer than that, and the
// ship stays at 40 rather than passing through the point.
TEST_F(WarpEffectsTest, TheSpinCarriesTheShipInAndHoldsItAtTheEndDistance)
{
    const double headings[] = {0.0, 2.0, -2.5};
    const double bearings[] = {0.7, -1.9, 3.0};
    for (int k = 0; k < 3; ++k)
    {
        SCOPED_TRACE(k);
        ship.x = kWarpX + 400.0 * std::cos(bearings[k]);
        ship.y = kWarpY + 400.0 * std::sin(bearings[k]);
        ship.heading = headings[k];
        world.playerAircraftList.controlledAircraft = &ship;
        SetUpPlayerSpin(world);
        ASSERT_EQ(world.specials.playerSpinActive, 1);
        const auto radius = [this] { return std::hypot(ship.x - kWarpX, ship.y - kWarpY); };
        const auto around = [this] { return std::atan2(ship.y - kWarpY, ship.x - kWarpX); };
        double lastAround = around();
        UpdateWarpEffects(world);
        EXPECT_NEAR(radius(), 400.0, 0.1);
        EXPECT_NE(ship.heading, headings[k]) << "the ship itself spins";
        EXPECT_FLOAT_EQ(ship.trackHeading, static_cast<float>(ship.heading));
        double turned = 0.0;
        Run(5.0, [&] {
            UpdateWarpEffects(world);
            turned += std::remainder(around() - lastAround, 2 * kPi);
            lastAround = around();
        });
        EXPECT_LT(turned, -2 * kPi) << "clockwise, more than once round";
        EXPECT_NEAR(radius(), 40.0, 0.01);
        Run(4.0, [&] {
            UpdateWarpEffects(world);
            EXPECT_NEAR(radius(), 40.0, 1e-6);
        });
    }
}

// Without their sprites the effects still run (a particle's frame needs the
// sheet's frame count, a streak's stretch its frame height) and draw nothing.
TEST_F(WarpEffectsTest, EffectsWithoutTheirSpritesRunWithoutThem)
{
    SavedGlobals noSprites;
    noSprites.Set(SpriteManager::spriteManager, nullptr);
    testComplexity.complexityFactor = 0.2;
    SetUpEverything();
    Step(0.5);
    const WarpStreakItem& s = world.warp.warpItems[0];
    EXPECT_EQ(s.frameHeight, 1.0);
    ASSERT_EQ(s.live, 1);
    EXPECT_DOUBLE_EQ(s.lengthScale, s.length);
    Step(1.5);
    for (int32_t i = 0; i < world.warp.scaledNumberParticleItems; ++i)
    {
        EXPECT_EQ(world.warp.particleItems[i].image, nullptr);
        EXPECT_EQ(world.warp.particleItems[i].frame, 0);
        EXPECT_EQ(world.warp.particleItems[i].live, 1);
    }
}

// Set up at full complexity with every effect running, the steps allocate nothing.
TEST_F(WarpEffectsTest, NoStepAllocates)
{
    Distortions();
    testComplexity.complexityFactor = 1.0;
    ship.x = kWarpX + 300.0;
    ship.y = kWarpY;
    world.playerAircraftList.controlledAircraft = &ship;
    SetUpEverything();
    SetUpPlayerSpin(world);
    Step(0.1);
    const size_t before = AllocationsSoFar();
    Step(6.0);
    EXPECT_EQ(AllocationsSoFar(), before);
}

} // namespace
