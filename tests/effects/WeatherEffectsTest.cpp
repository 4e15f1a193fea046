// The weather layer without a window: steady and flickering corner alphas,
// the layer cycle, the quad it covers, and the set-ups that are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "EffectsTestState.h"
#include "LogCapture.h"
#include "WeatherEffects.h"

namespace {

// The fixture hands the layer its random source and timer before Initialize, and sets up nothing
// itself: each test goes through SetUp4 or SetUpWeatherEffect, then StartWeatherEffects where it
// needs Update to run.
class WeatherEffectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registers sheets 56000 to 56003, one per layer. 56004 stays absent, and the refusal test
        // relies on that gap. The last argument, 64, is the texture size that the quad test
        // multiplies by scale 2.0.
        for (uint32_t id = kFirst; id < kFirst + 4; ++id)
            ASSERT_TRUE(state.AddSheet(id, 1, 0.0, 0, 64));
        weather = std::make_unique<WeatherEffects>();
        weather->random.lent = &state.random;
        weather->videoTimer = &state.timer;
        ASSERT_TRUE(weather->Initialize());
    }
    // The layer holds pointers into state, so it has to go first.
    void TearDown() override { weather.reset(); }
    bool SetUp4(bool flicker, double period, double rate = 2.0)
    {
        return weather->SetUpWeatherEffect(kFirst, 4, flicker, 0.8, 0.5, period, 2.0, rate, 1024, 768);
    }

    static constexpr uint32_t kFirst = 56000;
    EffectsTestState state;
    std::unique_ptr<WeatherEffects> weather;
};

// There are two ways to a steady layer: flicker off with period 1.0, and flicker on with period
// 0.0. Both must hold 0.8 from the first Update, without the ramp up from 0 that flickering
// corners have.
TEST_F(WeatherEffectsTest, SteadyLayersCarryTheIntensityAtEveryCorner)
{
    for (double period : {1.0, 0.0})
    {
        ASSERT_TRUE(SetUp4(period == 0.0, period)); // asked to flicker only with period 0
        weather->StartWeatherEffects();
        // A failed ASSERT returns only from this lambda, so Run keeps stepping and may report the
        // same failure again.
        state.Run(1.0, [&] {
            weather->Update();
            for (double alpha : weather->cornerAlpha)
                ASSERT_DOUBLE_EQ(alpha, 0.8);
        });
    }
}

TEST_F(WeatherEffectsTest, FlickeringCornersWanderIndependentlyBetweenTheirLimits)
{
    ASSERT_TRUE(SetUp4(true, 0.4));
    EXPECT_DOUBLE_EQ(weather->minAlpha, 0.4);
    EXPECT_DOUBLE_EQ(weather->maxAlpha, 0.8);
    weather->StartWeatherEffects();
    weather->Update();
    for (int k = 0; k < 4; ++k)
        EXPECT_DOUBLE_EQ(weather->cornerAlpha[k], 0.0) << "each corner ramps up from 0";
    int segments[4] = {};
    // Starting from 0 makes the first pass count the segment already under way, since its end time
    // differs.
    double lastEnd[4] = {};
    bool apart = false;
    state.Run(20.0, [&] {
        weather->Update();
        for (int k = 0; k < 4; ++k)
        {
            if (weather->segmentEnd[k] != lastEnd[k])
            {
                ++segments[k];
                lastEnd[k] = weather->segmentEnd[k];
                const double length = weather->segmentEnd[k] - weather->segmentStart[k];
                // Segment lengths stay within a quarter of the 0.4 s period: 0.3 to 0.5 s.
                EXPECT_GE(length, 0.3 - 1e-12);
                EXPECT_LE(length, 0.5 + 1e-12);
                EXPECT_GE(weather->toAlpha[k], 0.4);
                EXPECT_LT(weather->toAlpha[k], 0.8);
            }
            // The lower limit is 0 rather than minAlpha because the first segment climbs from 0;
            // only the targets are confined to 0.4 up to 0.8.
            EXPECT_GE(weather->cornerAlpha[k], 0.0);
            EXPECT_LE(weather->cornerAlpha[k], 0.8);
        }
        apart = apart || weather->cornerAlpha[0] != weather->cornerAlpha[3];
    });
    for (int k = 0; k < 4; ++k)
    {
        // The bounds follow from the segment lengths: 20 / 0.5 = 40 at the fewest, and 20 / 0.3 =
        // 66.7, rounded up to 67, at the most.
        EXPECT_GE(segments[k], 40);
        EXPECT_LE(segments[k], 67);
    }
    EXPECT_TRUE(apart);
}

TEST_F(WeatherEffectsTest, LayersCycleAtTheirRate)
{
    ASSERT_TRUE(SetUp4(false, 0.0, 2.0));
    weather->StartWeatherEffects();
    // A start shows layer 0, so the first change recorded is to layer 1. At 2 layers per second, 4
    // s give 8 changes, or two rounds of the four layers.
    int changes = 0, last = 0;
    std::vector<int> order;
    state.Run(4.0, [&] {
        weather->Update();
        if (weather->currentLayer != last)
        {
            ++changes;
            last = weather->currentLayer;
            order.push_back(last);
        }
    });
    EXPECT_EQ(changes, 8) << "every 0.5 s";
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0})) << "the cycle repeats every 2 s";

    // A frame longer than a whole cycle, or a rate backwards, keeps the phase inside the cycle.
    for (double rate : {100.0, -3.0})
    {
        ASSERT_TRUE(SetUp4(false, 0.0, rate));
        weather->StartWeatherEffects();
        state.Run(1.37, [&] {
            weather->Update();
            ASSERT_GE(weather->layerPhase, 0.0);
            ASSERT_LT(weather->layerPhase, 4.0);
            ASSERT_GE(weather->currentLayer, 0);
            ASSERT_LT(weather->currentLayer, 4);
        });
    }
}

TEST_F(WeatherEffectsTest, TheQuadCoversTheScreenAboutItsCentre)
{
    ASSERT_TRUE(SetUp4(false, 0.0));
    struct Case
    {
        double aX, aY, bX, bY, zoom;
        double x0, x1, y0, y1;
    };
    // Zoom 0.5 doubles the extent about the centre (512, 384): 2048 wide gives -512 to 1536. In
    // the last case the two points differ by 20 and 6, and the quad grows by that much on each
    // side, so x runs from -20 to 1044.
    const Case cases[] = {
        {5, 5, 5, 5, 1.0, 0, 1024, 0, 768},
        {0, 0, 0, 0, 0.5, -512, 1536, -384, 1152},
        {10, 0, 30, 6, 1.0, -20, 1044, -6, 774},
    };
    for (const Case& c : cases)
    {
        double v[4], t[4];
        weather->ComputeQuad(c.aX, c.aY, c.bX, c.bY, 32, 16, c.zoom, v, t);
        EXPECT_DOUBLE_EQ(v[0], c.x0);
        EXPECT_DOUBLE_EQ(v[1], c.x1);
        EXPECT_DOUBLE_EQ(v[2], c.y0);
        EXPECT_DOUBLE_EQ(v[3], c.y1);
        // The texture repeats every scale x size (128 units) and moves with the offset.
        EXPECT_DOUBLE_EQ(t[0], (c.x0 + 32) / 128);
        // The offset shifts both edges alike, so it drops out of the difference: 1024 / 128 = 8
        // repeats at zoom 1. Along y the offset is subtracted instead, so the first case starts at
        // -16 / 128 = -0.125.
        EXPECT_DOUBLE_EQ(t[1] - t[0], (c.x1 - c.x0) / 128);
        EXPECT_DOUBLE_EQ(t[2], (c.y0 - 16) / 128);
    }
}

TEST_F(WeatherEffectsTest, BadSetUpsAreRefused)
{
    LogCapture log;
    for (int32_t count : {0, 17, -3})
        EXPECT_FALSE(weather->SetUpWeatherEffect(kFirst, count, false, 1, 0, 0, 1, 1, 1024, 768)) << count;
    EXPECT_TRUE(log.Contains("The weather layer count 17 is not between 1 and 16."));
    EXPECT_FALSE(weather->SetUpWeatherEffect(kFirst, 2, false, 1, 0, 0, 0.0, 1, 1024, 768)) << "no texture scale";
    EXPECT_EQ(weather->setUp, 0);

    ASSERT_TRUE(SetUp4(false, 0.0));
    // Started first, so that the refused call below has a running effect to stop.
    weather->StartWeatherEffects();
    // Layers 56002 and 56003 exist, 56004 does not.
    EXPECT_FALSE(weather->SetUpWeatherEffect(kFirst + 2, 3, false, 1, 0, 0, 1, 1, 1024, 768));
    EXPECT_TRUE(log.Contains("Could not access weather sprite with ID 56004."));
    EXPECT_EQ(weather->running, 0) << "nothing drawn until a start";
    EXPECT_EQ(weather->setUp, 1) << "the earlier set-up stays";
    // Count, scale and sheet are all acceptable here; what is lacking is Initialize.
    WeatherEffects unready;
    EXPECT_FALSE(unready.SetUpWeatherEffect(kFirst, 1, false, 1, 0, 0, 1, 1, 1024, 768));
}

} // namespace
