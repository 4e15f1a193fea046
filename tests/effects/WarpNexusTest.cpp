// The warp nexus without a window: the field opens once, grows, brightens and
// settles; the ready phase triples it and doubles its pulse; the activation
// widens the black hole, darkens it and brings in its two layers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "EffectsTestState.h"
#include "WarpNexus.h"

namespace {

class WarpNexusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        nexus = std::make_unique<WarpNexus>();
        nexus->videoTimer = &state.timer;
        ASSERT_TRUE(nexus->Initialize());
        nexus->StartStandyMode(nullptr, nullptr);
    }
    void TearDown() override { nexus.reset(); }
    // Runs `seconds`, keeping the least and largest scale and alpha seen.
    void Run(double seconds)
    {
        lowScale = lowAlpha = 1e9;
        highScale = highAlpha = -1e9;
        largestScaleStep = 0;
        state.Run(seconds, [&] {
            const double before = nexus->scale;
            nexus->Update();
            largestScaleStep = std::max(largestScaleStep, std::fabs(nexus->scale - before));
            lowScale = std::min(lowScale, nexus->scale);
            highScale = std::max(highScale, nexus->scale);
            lowAlpha = std::min(lowAlpha, nexus->alpha);
            highAlpha = std::max(highAlpha, nexus->alpha);
        });
    }

    EffectsTestState state;
    std::unique_ptr<WarpNexus> nexus;
    double lowScale = 0, highScale = 0, lowAlpha = 0, highAlpha = 0, largestScaleStep = 0;
};

TEST_F(WarpNexusTest, TheFieldOpensOncePerLevel)
{
    nexus->StartWarpField(300, 400);
    EXPECT_EQ(nexus->phase, WarpNexus::kFieldOpening);
    EXPECT_EQ(nexus->visible, 1);
    state.Advance(0.5);
    nexus->StartWarpField(900, 900);
    EXPECT_DOUBLE_EQ(nexus->x, 300);
    EXPECT_DOUBLE_EQ(nexus->y, 400);
    EXPECT_EQ(nexus->phase, WarpNexus::kFieldOpening);
    EXPECT_DOUBLE_EQ(nexus->phaseStartTime, 100.0);

    // The next level's standby opens it anew; an activation without a field stays unseen.
    nexus->StartStandyMode(nullptr, nullptr);
    EXPECT_EQ(nexus->visible, 0);
    nexus->StartActivationPhase();
    Run(7.0);
    EXPECT_EQ(nexus->visible, 0);
    EXPECT_EQ(nexus->phase, WarpNexus::kActivation) << "not updated while unseen";
}

TEST_F(WarpNexusTest, PhasesGrowBrightenAndCollapse)
{
    nexus->StartWarpField(0, 0);
    // Opening: from half size to full size, the glow up to 0.45 +- 0.15.
    Run(1.99);
    EXPECT_EQ(nexus->phase, WarpNexus::kFieldOpening);
    EXPECT_NEAR(lowScale, 0.5, 0.02);
    EXPECT_NEAR(highAlpha, 0.45, 0.01) << "the pulse is back at 0 when the opening ends";
    Run(0.02);
    EXPECT_EQ(nexus->phase, WarpNexus::kField);
    // The field: 1 +- 0.25, the glow settled at 0.225 +- 0.075.
    Run(3.0);
    EXPECT_NEAR(lowScale, 0.75, 0.01);
    EXPECT_NEAR(highScale, 1.25, 0.01);
    EXPECT_NEAR(lowAlpha, 0.15, 0.005);
    EXPECT_NEAR(highAlpha, 0.30, 0.005);
    EXPECT_LT(largestScaleStep, 0.01);

    // Ready: the mean scale rises from 1 to 3 over 4 s and the pulse doubles.
    nexus->StartReadyPhase();
    const double pulse = nexus->pulse;
    Run(0.25);
    EXPECT_NEAR(std::fmod(nexus->pulse - pulse + 2 * M_PI, 2 * M_PI), 0.5 * M_PI, 1e-6) << "one turn a second";
    Run(3.74);
    EXPECT_EQ(nexus->phase, WarpNexus::kReadyRising);
    Run(0.02);
    EXPECT_EQ(nexus->phase, WarpNexus::kReady);
    Run(2.0);
    EXPECT_NEAR(lowScale, 2.5, 0.01);
    EXPECT_NEAR(highScale, 3.5, 0.01);
    EXPECT_NEAR(highAlpha, 0.5, 0.005);
    EXPECT_LT(largestScaleStep, 0.04) << "no jump at the change to ready";

    // Activation: 6 s; the pulse freezes and the black hole widens 31 times while turning black.
    nexus->StartActivationPhase();
    const double frozen = nexus->pulse;
    const double alpha = nexus->alpha;
    Run(2.9);
    EXPECT_DOUBLE_EQ(nexus->pulse, frozen);
    EXPECT_DOUBLE_EQ(nexus->alpha, alpha);
    EXPECT_DOUBLE_EQ(nexus->outerFade, 1.0) << "the end-of-frame layer stays unseen for 3 s";
    const double s = (state.timer.clock - nexus->phaseStartTime) / 6;
    EXPECT_NEAR(nexus->innerFade, std::pow(1 - 0.7071 * s, 3), 1e-12) << "the play-field layer comes in";
    EXPECT_NEAR(nexus->blackHoleSize, 1 + 30 * s * s, 1e-12);
    Run(3.09);
    EXPECT_EQ(nexus->phase, WarpNexus::kActivation);
    Run(0.02);
    EXPECT_EQ(nexus->phase, WarpNexus::kCollapsed);
    EXPECT_DOUBLE_EQ(nexus->blackHoleSize, 31.0);
    EXPECT_NEAR(nexus->innerFade, std::pow(1 - 0.7071, 3), 1e-12);
    EXPECT_DOUBLE_EQ(nexus->outerFade, 0.0);
    EXPECT_DOUBLE_EQ(nexus->greyLevel, 0.0);
    const double sine = std::sin(frozen);
    EXPECT_NEAR(nexus->scale, 8 + 1.5 * sine, 0.01);
    const double rotation = nexus->rotation;
    Run(0.25);
    EXPECT_NEAR(std::fmod(nexus->rotation - rotation + 2 * M_PI, 2 * M_PI), M_PI, 1e-6) << "two turns a second";
    EXPECT_NEAR(nexus->scale, 8 + 1.5 * sine, 0.01);
}

} // namespace
