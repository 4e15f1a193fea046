// A seeded world starts from its seed and its controls alone: the level's
// group sizes are the same whatever drew on the generator before the game
// began, and a trigger held when the game before ended is not held in the
// next game's first step.
#include <gtest/gtest.h>

#include <vector>

#include "DamageRules.h"
#include "DemoWorld.h"
#include "Game.h"
#include "GameControl.h"
#include "GameLoop.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "SavedGlobals.h"

namespace {

// The sizes drawn for every group of the level's kinds, in order.
std::vector<uint32_t> GroupSizes(const GameLevel& level)
{
    std::vector<uint32_t> sizes;
    auto add = [&sizes](const auto& list) {
        for (uint32_t g = 0; g < list.number; ++g)
            sizes.push_back(list.groups[g].drawnCount);
        sizes.push_back(list.total);
    };
    add(level.enemyAircraft);
    add(level.enemyHelicopters);
    add(level.goodies);
    add(level.teleporters);
    add(level.clouds);
    add(level.waves);
    add(level.waveGoodies);
    add(level.finalWave);
    add(level.secondaryAircraft);
    return sizes;
}

// Whether any group of the level may draw more than one size.
bool HasARange(const GameLevel& level)
{
    bool range = false;
    auto look = [&range](const auto& list) {
        for (uint32_t g = 0; g < list.number; ++g)
            range |= list.groups[g].maximum > list.groups[g].minimum;
    };
    look(level.enemyAircraft);
    look(level.goodies);
    look(level.clouds);
    look(level.waves);
    return range;
}

// The commands of the next steps, one entry a step: whether every trigger
// is down.
std::vector<bool> triggers;
size_t triggerStep = 0;

void Triggers(WorldControls* keyboard, WorldControls*)
{
    const bool down = triggerStep < triggers.size() && triggers[triggerStep];
    keyboard->firePrimary = keyboard->fireSecondary = keyboard->fireTertiary = down ? 1 : 0;
    ++triggerStep;
}

class WorldStart : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(demo_world::Load()) << "the build makes the data folder"; }
    static void TearDownTestSuite() { demo_world::Unload(); }
    void SetUp() override
    {
        saved.Set(worldControlsSource, nullptr);
        saved.Set(billboardTutorialModeActive, 0);
        saved.Save(combatStatistics);
    }
    void TearDown() override
    {
        worldStartClock = -1.0;
        worldRandomSeed = -1;
        gameControl.gameActive = 0;
        saved.Restore();
    }
    // A new game on the demo's first level built from `seed`, its steps
    // (the level build's the first) with every trigger down or up as each
    // entry of `steps` says.
    static void Play(int64_t seed, const std::vector<bool>& steps)
    {
        triggers = steps;
        triggerStep = 0;
        worldControlsSource = &Triggers;
        // The level build's own step is the game's first: it reads the first entry.
        ASSERT_TRUE(demo_world::StartLevel(seed));
        while (triggerStep < steps.size())
            UpdateGameObjects();
        worldControlsSource = nullptr;
    }
    // The shots the controlled aircraft's three slots have fired this game.
    static std::vector<uint32_t> Shots()
    {
        const PlayerAircraft* ship = playerAircraftList.controlledAircraft;
        if (ship == nullptr)
            return {};
        return {ship->shotCounts[0], ship->shotCounts[1], ship->shotCounts[2]};
    }
    SavedGlobals saved;
};

TEST_F(WorldStart, TheLevelsGroupSizesComeFromTheSeedWhateverDrewBefore)
{
    std::vector<std::vector<uint32_t>> sizes;
    // Earlier draws (a menu, a test, a game before) leave the generator
    // anywhere; the level's groups are the seed's all the same.
    for (uint32_t before : {1u, 7u, 2024u, 0xDEADBEEFu, 99999u})
    {
        RandomNumber::Seed(before);
        for (uint32_t i = 0; i < before % 13; ++i)
            RandomNumber::Crank();
        Play(5, {});
        ASSERT_TRUE(HasARange(gameControl.level)) << "the demo's first level has a group of a range of sizes";
        sizes.push_back(GroupSizes(gameControl.level));
    }
    for (size_t i = 1; i < sizes.size(); ++i)
        EXPECT_EQ(sizes[i], sizes[0]) << "after the draws of start " << i;
}

TEST_F(WorldStart, ATriggerHeldAsTheGameBeforeEndedIsNotHeldInTheNextGamesFirstStep)
{
    // The first steps of a game: every trigger pressed at the first step and
    // let go at the next (a single-shot slot fires once, a charging slot
    // fires as it is let go).
    const std::vector<bool> opening = {true, false, false, false, false, false, false, false, false, false};

    // After a game that ended with its triggers up.
    Play(3, {true, true, false});
    Play(17, opening);
    const std::vector<uint32_t> afterReleased = Shots();
    ASSERT_EQ(afterReleased.size(), 3u);
    uint32_t fired = 0;
    for (uint32_t shots : afterReleased)
        fired += shots;
    ASSERT_GT(fired, 0u) << "the opening fires";

    // After a game that ended with its triggers held: the same opening fires
    // the same shots.
    Play(3, {true, true, true});
    Play(17, opening);
    EXPECT_EQ(Shots(), afterReleased);
}

} // namespace
