// A game begun from the level list on the demo's levels goes on where it was
// begun: its cached game (what the briefing auto-saves, what Save Game
// stores and what Restart Level goes back to) names the level before it, so
// that the saved game shows the chosen level as the next one, loads at it
// and restarts at it, as a game that reached the level by playing does.
#include "DemoLevelWorld.h"
#include "LevelSelectScreen.h"
#include "SavedGame.h"
#include "SavedGameManager.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

constexpr uint32_t kNoID = 99999999;

class LevelListStartTest : public DemoLevelWorld
{
protected:
    LevelListStartTest() : DemoLevelWorld(0) {}
    void SetUp() override
    {
        DemoLevelWorld::SetUp();
        saved.Save(savedGameManager.informationCached);
        saved.Save(savedGameManager.workingRecord);
    }
    // Begins the game again from the cached game, as Restart Level and a
    // loaded game do; the level it begins at.
    int32_t ResumeFromTheCachedGame()
    {
        world.control.gameActive = 0;
        loop.startFromSavedGame = 1;
        loop.startFromCachedGame = 1;
        SetUpNextGameStage(loop, world, 0);
        return world.control.levelIndex;
    }

    // The loop the level list starts the games on.
    ModeLoop loop;
};

TEST_F(LevelListStartTest, AGameBegunAtALevelSavesLoadsAndRestartsAtThatLevel)
{
    const auto levels = static_cast<int32_t>(world.control.NumberLevels());
    ASSERT_GE(levels, 3) << "the demo has three levels";
    for (int32_t level = 1; level < levels; ++level)
    {
        SCOPED_TRACE(level);
        // No game cached before this one.
        savedGameManager.informationCached = 0;
        world.control.gameActive = 0;
        LevelSelectScreenStartLevel(loop, world, level);
        ASSERT_EQ(world.control.gameActive, 1);
        ASSERT_EQ(world.control.levelIndex, level);
        EXPECT_EQ(loop.isFading, 1);
        loop.isFading = 0;

        // What the briefing's auto-save and Save Game store: the load screen
        // shows the stored level + 2 as the next level, counted from 1.
        ASSERT_EQ(savedGameManager.informationCached, 1);
        const SavedGamePropertiesResource stored = savedGameManager.workingRecord;
        EXPECT_EQ(static_cast<int64_t>(stored.levelIndex) + 2, level + 1) << "the next level shown";
        EXPECT_EQ(static_cast<int32_t>(stored.score), 0);

        // Restart Level from the pause screen.
        EXPECT_EQ(ResumeFromTheCachedGame(), level);

        // Loading the stored game caches it again and begins it.
        SavedGame game;
        ASSERT_TRUE(game.Initialize(&stored, kNoID));
        ASSERT_TRUE(savedGameManager.CacheGameInformation(&game));
        EXPECT_EQ(ResumeFromTheCachedGame(), level);
    }
}

// The first level restarts as a fresh game, so nothing is cached for it; a
// game that plays on from a level chosen in the list caches each later level
// as playing on from the first one does.
TEST_F(LevelListStartTest, TheFirstLevelCachesNothingAndPlayingOnCachesEachLevel)
{
    savedGameManager.informationCached = 0;
    world.control.gameActive = 0;
    LevelSelectScreenStartLevel(loop, world, 0);
    ASSERT_EQ(world.control.gameActive, 1);
    EXPECT_EQ(world.control.levelIndex, 0);
    EXPECT_EQ(savedGameManager.informationCached, 0);
    loop.isFading = 0;

    world.control.gameActive = 0;
    LevelSelectScreenStartLevel(loop, world, 1);
    loop.isFading = 0;
    ASSERT_TRUE(BeginNextLevel(world));
    ASSERT_EQ(world.control.levelIndex, 2);
    EXPECT_EQ(savedGameManager.workingRecord.levelIndex, 1u);
    EXPECT_EQ(ResumeFromTheCachedGame(), 2);
}

} // namespace
