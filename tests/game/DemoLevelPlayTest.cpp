// The demo scenario's first level played through the world step with the
// game's own enemy aircraft: the arrival, a reinforcement wave, the enemies
// shot down (their pool entries ended as their death leaves them), the
// phases, the warp point, the aircraft flown into it, the time bonus, the
// level end, and the next level starting over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "EnemyAircraftList.h"
#include "Game.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "GameInitialize.h"
#include "LevelScript.h"
#include "MFile.h"
#include "MusicTrackPlayer.h"
#include "PlatformFolders.h"
#include "PlayerAircraftList.h"
#include "SavedGlobals.h"
#include "ScenarioDiscovery.h"
#include "ScenarioLoading.h"
#include "SoundEffects.h"
#include "SoundLoops.h"
#include "WarpNexus.h"
#include "WorldView.h"

namespace {

class DemoLevelPlay : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(std::filesystem::is_directory("Orvex Saltra Data")) << "the build makes the data folder";
        static bool globals = InitializeGlobals();
        ASSERT_TRUE(globals);
        platform::SetApplicationFolderOverride(std::filesystem::current_path().string());
        ASSERT_TRUE(FindAllScenarios());
        ASSERT_TRUE(StartScenarioLoad(scenarioDefaultIndex));
        for (int32_t step = 0; step < kNumberScenarioLoadSteps; step++)
            ReadScenarioItem(step);
        ASSERT_TRUE(EndScenarioLoad());
        platform::SetApplicationFolderOverride("");
        MFile::currentEndianness = MFile::hostEndianness;
    }
    static void TearDownTestSuite()
    {
        musicTrackPlayer.StopPlayingTrack();
        soundEffects.Silence();
        soundLoops.Silence();
        soundLoops.SilencePlayerChannel();
        DestroyScenarioData();
    }
    void SetUp() override
    {
        saved.Save(levelScriptWorld, worldControlsSource, worldStartClock, worldRandomSeed);
        InstallLevelScriptWorld();
        worldControlsSource = nullptr;
        worldStartClock = 1000.0;
        worldRandomSeed = 99;
        gameControl.gameActive = 0;
    }
    void TearDown() override { gameControl.gameActive = 0; }

    // Steps the world until `done` holds, at most `seconds` of game time.
    template <class Done>
    bool StepUntil(Done done, double seconds)
    {
        for (int n = static_cast<int>(seconds * 100.0); n > 0; --n)
        {
            UpdateGameObjects();
            if (done())
                return true;
        }
        return false;
    }
    static void ShootDownEveryEnemy()
    {
        for (EnemyAircraft* a = enemyAircraftList.GetFirstLinkedObject(); a != nullptr;
             a = enemyAircraftList.GetNextLinkedObject())
            a->objectActive = false;
        enemyAircraftList.Update();
    }

    SavedGlobals saved;
};

TEST_F(DemoLevelPlay, TheFirstLevelRunsFromTheArrivalThroughTheWarpIntoTheSecond)
{
    ASSERT_TRUE(BeginNewGame(0));
    ASSERT_TRUE(InitializeGameMode());
    ASSERT_TRUE(StepUntil([] { return gameLevelMode == LevelObjectives; }, 4.0));
    const uint32_t arrived = enemyAircraftList.numberObjects;
    EXPECT_GE(arrived, 4u) << "two groups of 2 to 3";
    EXPECT_EQ(enemyAircraftList.GetFirstLinkedObject()->arrived, 0u) << "the newcomers shake into place";

    // The level waits for its one reinforcement wave even with the enemy gone.
    ASSERT_TRUE(StepUntil([] { return numberExecutedReinforcementWaves == 1; }, 41.0));
    EXPECT_LE(enemyAircraftList.numberObjects, 6u) << "no more at once than the level allows";
    EXPECT_EQ(gameLevelMode, LevelObjectives);
    UpdateGameObjects(); // the destruction share is measured from what flies now
    ShootDownEveryEnemy();

    // No bosses, no components: straight on to the final wave and the warp point.
    ASSERT_TRUE(StepUntil([] { return gameLevelMode == LevelWarpApproach; }, 30.0)) << gameLevelMode;
    EXPECT_EQ(warpIsReady, 1);
    EXPECT_EQ(gameControl.score, 0u);
    PlayerAircraft* aircraft = playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    // The pilot flies level into the warp circle at its nearest point clear
    // of the map's edges, where the aircraft would loop back.
    const double targetX = std::clamp(warpPointX, edgeAvoidanceMinimumMapShipX + 8, edgeAvoidanceMaximumMapShipX - 8);
    const double targetY = std::clamp(warpPointY, edgeAvoidanceMinimumMapShipY + 8, edgeAvoidanceMaximumMapShipY - 8);
    ASSERT_LT(std::hypot(targetX - warpPointX, targetY - warpPointY), 400.0) << "the warp can be reached";
    const double offsetX = targetX - warpPointX, offsetY = targetY - warpPointY;
    ASSERT_TRUE(StepUntil(
        [=] {
            aircraft->x = warpPointX + offsetX;
            aircraft->y = warpPointY + offsetY;
            aircraft->maneuver = PlayerAircraft::kNoManeuver;
            return gameLevelMode == LevelWarpAnnounce;
        },
        1.0))
        << gameLevelMode << " mode " << aircraft->mode << " maneuver " << aircraft->maneuver;
    EXPECT_EQ(aircraft->warpSpin, 1u);
    EXPECT_GT(gameControl.score, 0u) << "the time bonus";
    EXPECT_EQ(gameControl.score % 10, 0u);
    ASSERT_TRUE(StepUntil([] { return startNextLevel == 1; }, 20.0))
        << gameLevelMode << " nexus " << warpNexus.phase << " " << warpNexus.initialized;
    EXPECT_EQ(gameLevelMode, LevelEnd);
    EXPECT_EQ(gameControl.gameOver, 0);

    ASSERT_TRUE(BeginNextLevel());
    EXPECT_EQ(gameControl.levelIndex, 1);
    ASSERT_TRUE(InitializeGameMode());
    EXPECT_EQ(gameLevelMode, LevelArrivalWait);
    EXPECT_EQ(warpIsReady, 0);
    EXPECT_EQ(startNextLevel, 0);
}

} // namespace
