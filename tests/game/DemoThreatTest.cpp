// The demo's enemies are a threat by the difficulty chosen: a pilot who
// neither steers nor fires loses an aircraft within about two minutes of game
// time on every level at Medium, later at Easy and no later at Diabolical. The world runs headless
// as the game runs it, from a fixed clock and seed.
#include <cstdio>

#include "DamageRules.h"
#include "DemoLevelWorld.h"
#include "General.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

constexpr uint32_t kEasy = 1, kMedium = 2, kDiabolical = 4;
// Seconds of game time: about two minutes.
constexpr double kMediumLimit = 120.0;

class DemoThreatTest : public DemoLevelWorld, public ::testing::WithParamInterface<int32_t>
{
protected:
    void SetUp() override
    {
        saved.Save(general.difficulty);
        DemoLevelWorld::SetUp();
    }

    // The game time until the idle pilot's first aircraft is lost on level
    // `level` at `difficulty`; `limit` when none is lost by then.
    double FirstLoss(uint32_t difficulty, double limit)
    {
        general.difficulty = difficulty;
        world.control.gameActive = 0;
        if (!BeginNewGame(world, GetParam()) || !InitializeGameMode(world))
        {
            ADD_FAILURE() << "the level could not begin";
            return 0.0;
        }
        const int steps = static_cast<int>(limit * 100.0);
        for (int n = 1; n <= steps; ++n)
        {
            Steps(1);
            if (world.statistics.game[kGameCraftLost] > 0)
                return n / 100.0;
        }
        return limit;
    }
};

TEST_P(DemoThreatTest, AnIdlePilotLosesAnAircraftWithinTwoMinutesAtMediumLaterAtEasySoonerAtDiabolical)
{
    const double medium = FirstLoss(kMedium, kMediumLimit);
    // Easy and Diabolical are run a step past the loss at Medium: no later
    // loss needs to be waited for.
    const double easy = FirstLoss(kEasy, medium + 0.01);
    const double diabolical = FirstLoss(kDiabolical, medium + 0.01);
    std::printf("level %d: first loss of an idle pilot after %.1f s at Medium, %.1f s at Diabolical; none at Easy "
                "by %.1f s: %s\n",
                GetParam() + 1, medium, diabolical, medium, easy > medium ? "yes" : "no");
    std::fflush(stdout);
    EXPECT_LT(medium, kMediumLimit);
    EXPECT_GT(easy, medium);
    EXPECT_LE(diabolical, medium);
}

INSTANTIATE_TEST_SUITE_P(DemoLevels, DemoThreatTest, ::testing::Values(0, 1, 2));

} // namespace
