// The order in which one world step of the demo level updates its pools,
// heard through the step's recorder: the flying families and the pick-ups
// first, then the tutorial prompts, then the effects, the layers, the ground
// families and the bosses; while the world is held still only the prompts run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoWorld.h"
#include "Game.h"
#include "GameControl.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

std::vector<std::string> heard;

void Hear(const char* pool)
{
    heard.emplace_back(pool);
}

void NoControls(WorldControls*, WorldControls*) {}

class WorldStepOrder : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(demo_world::Load()) << "the build makes the data folder"; }
    static void TearDownTestSuite() { demo_world::Unload(); }
    void SetUp() override
    {
        saved.Set(world.sources.controls, &NoControls);
        saved.Set(world.switches.billboardTutorialModeActive, 0);
        ASSERT_TRUE(demo_world::StartLevel(11));
        for (int i = 0; i < 10; i++)
            UpdateGameObjects(world);
    }
    void TearDown() override
    {
        world.sources.stepPass = nullptr;
        saved.Restore();
        world.start.worldStartClock = -1.0;
        world.start.worldRandomSeed = -1;
        world.control.gameActive = 0;
    }

    // The pools one step updates, in order.
    static std::vector<std::string> StepOrder()
    {
        heard.clear();
        world.sources.stepPass = &Hear;
        UpdateGameObjects(world);
        world.sources.stepPass = nullptr;
        return heard;
    }

    SavedGlobals saved;
};

TEST_F(WorldStepOrder, ThePoolsAreUpdatedInTheStepsOrder)
{
    const std::vector<std::string> expected = {
        "enemy aircraft", "helicopters",    "goodies",      "clouds",       "doodads",      "teleporters",
        "tutorial prompts", "particles",    "projectiles",  "debris",       "extra layer",  "particle layer",
        "ground units",   "air barriers",   "map barriers", "rogues",       "air bosses",   "ground bosses",
        "snake bosses",   "carrier"};
    EXPECT_EQ(StepOrder(), expected);
}

TEST_F(WorldStepOrder, AWorldHeldStillRunsOnlyTheTutorialPrompts)
{
    saved.Save(world.step);
    world.step.freezeAction = world.step.freezeStarted = 1;
    world.step.freezeStartTime = world.timer.clock;
    EXPECT_EQ(StepOrder(), std::vector<std::string>{"tutorial prompts"});
}

} // namespace
