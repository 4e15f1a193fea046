// The demo scenario's campaign played through the world step with the
// game's own enemy aircraft: in each level the arrival, a reinforcement wave,
// the enemies shot down (their pool entries ended as their death leaves
// them), the phases, the warp point, the aircraft flown into it, the level
// end, and the next level starting over; the first level pays a time bonus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "BossList.h"
#include "DamageRules.h"
#include "EnemyAircraftList.h"
#include "EnemyRogueList.h"
#include "Game.h"
#include "DemoWorld.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "GameInitialize.h"
#include "GroundBossList.h"
#include "LevelScript.h"
#include "MFile.h"
#include "MusicTrackPlayer.h"
#include "PlatformFolders.h"
#include "PlayerAircraftList.h"
#include "SavedGlobals.h"
#include "ScenarioDiscovery.h"
#include "ScenarioLoading.h"
#include "SharedWorld.h"
#include "SnakeBossList.h"
#include "SoundEffects.h"
#include "SoundLoops.h"
#include "WarpNexus.h"
#include "World.h"
#include "WorldView.h"

namespace {

class DemoLevelPlay : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(std::filesystem::is_directory("Orvex Saltra Data")) << "the build makes the data folder";
        ASSERT_TRUE(demo_world::ProgramGlobals());
        demo_world::Unload();
        platform::SetApplicationFolderOverride(std::filesystem::current_path().string());
        ASSERT_TRUE(FindAllScenarios());
        ASSERT_TRUE(StartScenarioLoad(scenarioDefaultIndex));
        for (int32_t step = 0; step < kNumberScenarioLoadSteps; step++)
            ReadScenarioItem(world, step);
        ASSERT_TRUE(EndScenarioLoad());
        platform::SetApplicationFolderOverride("");
        MFile::currentEndianness = MFile::hostEndianness;
    }
    static void TearDownTestSuite() { demo_world::Unload(); }
    void SetUp() override
    {
        saved.Save(world.sources.levelScript, world.sources.controls, world.start.worldStartClock, world.start.worldRandomSeed);
        InstallLevelScriptWorld(world);
        world.sources.controls = &NoWorldControls;
        world.start.worldStartClock = 1000.0;
        world.start.worldRandomSeed = 99;
        world.control.gameActive = 0;
    }
    void TearDown() override { world.control.gameActive = 0; }

    // Steps the world until `done` holds, at most `seconds` of game time.
    template <class Done>
    bool StepUntil(Done done, double seconds)
    {
        for (int n = static_cast<int>(seconds * 100.0); n > 0; --n)
        {
            UpdateGameObjects(world);
            if (done())
                return true;
        }
        return false;
    }
    // Every air boss that has arrived is brought down by the player's shots.
    static void ShootDownEveryAirBoss()
    {
        for (Boss* boss = world.bossList.GetFirstLinkedObject(); boss != nullptr; boss = world.bossList.GetNextLinkedObject())
            if (boss->CanBeHit() && boss->arrived == 1)
                DamageBoss(world, boss, 1e6, boss->x, boss->y, 0);
    }
    static void ShootDownEveryEnemy()
    {
        for (EnemyAircraft* a = world.enemyAircraftList.GetFirstLinkedObject(); a != nullptr;
             a = world.enemyAircraftList.GetNextLinkedObject())
            a->objectActive = false;
        world.enemyAircraftList.Update();
        // The second level's rogue ace, once its phase has started it.
        for (EnemyRogue* r = world.enemyRogueList.GetFirstLinkedObject(); r != nullptr;
             r = world.enemyRogueList.GetNextLinkedObject())
            r->mode = EnemyRogue::kRogueInactive;
        world.enemyRogueList.Update();
    }

    static void DestroyEverySnakeBoss()
    {
        for (SnakeBoss* boss = world.snakeBossList.GetFirstLinkedObject(); boss != nullptr;
             boss = world.snakeBossList.GetNextLinkedObject())
            if (boss->state == SnakeBoss::kAlive || boss->state == SnakeBoss::kDamaged)
                boss->PreDestroy();
    }

    // Plays the current level: waits for the arrival and the one reinforcement
    // wave the level needs, shoots down whatever flies until the level is
    // complete, and flies level into the warp point.
    void PlayLevel()
    {
        ASSERT_TRUE(StepUntil([] { return world.step.gameLevelMode == LevelObjectives; }, 4.0));
        EXPECT_GE(world.enemyAircraftList.numberObjects, 4u) << "groups of at least 2";
        EXPECT_EQ(world.enemyAircraftList.GetFirstLinkedObject()->arrived, 0u) << "the newcomers shake into place";

        // The level waits for its reinforcement wave even with the enemy gone.
        ASSERT_TRUE(StepUntil([] { return world.step.numberExecutedReinforcementWaves == 1; }, 61.0));
        EXPECT_LE(world.enemyAircraftList.numberObjects, world.control.level.maximumEnemyAircraftAtOnce)
            << "no more at once than the level allows";
        EXPECT_EQ(world.step.gameLevelMode, LevelObjectives);
        UpdateGameObjects(world); // the destruction share is measured from what flies now
        ASSERT_TRUE(StepUntil(
            [] {
                ShootDownEveryEnemy();
                return world.step.gameLevelMode != LevelObjectives;
            },
            5.0));

        // No components: on to the final wave and the warp point, past the
        // rogue phase where a level has one, the snake boss falling as soon as
        // it comes, the air bosses shot down once they have arrived and
        // through the ground boss fight where it has one (its boss downed once
        // it has arrived, and the script waiting out its dying phase).
        bool bossSeen = false;
        ASSERT_TRUE(StepUntil(
            [&bossSeen] {
                ShootDownEveryEnemy();
                DestroyEverySnakeBoss();
                ShootDownEveryAirBoss();
                for (GroundBoss* boss = world.groundBossList.GetFirstLinkedObject(); boss != nullptr;
                     boss = world.groundBossList.GetNextLinkedObject())
                {
                    bossSeen = true;
                    if (boss->arrived == 1 && boss->Hittable())
                        boss->DamageGroundBoss(boss->hitPoints + 1, boss->x, boss->y);
                }
                return world.step.gameLevelMode == LevelWarpApproach;
            },
            40.0))
            << world.step.gameLevelMode;
        EXPECT_EQ(bossSeen, world.control.level.groundBosses.number > 0) << "the levels that name a ground boss show it";
        EXPECT_EQ(world.specials.warpIsReady, 1);
        PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
        ASSERT_NE(aircraft, nullptr);
        // The pilot flies level into the warp circle at its nearest point clear
        // of the map's edges, where the aircraft would loop back.
        const double targetX = std::clamp(world.script.warpPointX, world.view.edgeAvoidanceMinimumMapShipX + 8,
                                          world.view.edgeAvoidanceMaximumMapShipX - 8);
        const double targetY = std::clamp(world.script.warpPointY, world.view.edgeAvoidanceMinimumMapShipY + 8,
                                          world.view.edgeAvoidanceMaximumMapShipY - 8);
        ASSERT_LT(std::hypot(targetX - world.script.warpPointX, targetY - world.script.warpPointY), 400.0) << "the warp can be reached";
        const double offsetX = targetX - world.script.warpPointX, offsetY = targetY - world.script.warpPointY;
        ASSERT_TRUE(StepUntil(
            [=] {
                aircraft->x = world.script.warpPointX + offsetX;
                aircraft->y = world.script.warpPointY + offsetY;
                aircraft->maneuver = PlayerAircraft::kNoManeuver;
                return world.step.gameLevelMode == LevelWarpAnnounce;
            },
            1.0))
            << world.step.gameLevelMode << " mode " << aircraft->mode << " maneuver " << aircraft->maneuver;
        EXPECT_EQ(aircraft->warpSpin, 1u);
        ASSERT_TRUE(StepUntil([] { return world.requests.startNextLevel == 1; }, 20.0)) << world.step.gameLevelMode;
        EXPECT_EQ(world.step.gameLevelMode, LevelEnd);
        EXPECT_EQ(world.control.gameOver, 0);
    }

    SavedGlobals saved;
};

TEST_F(DemoLevelPlay, TheCampaignRunsFromTheFirstLevelThroughEachWarpToTheEnd)
{
    ASSERT_TRUE(BeginNewGame(world, 0));
    ASSERT_TRUE(InitializeGameMode(world));
    PlayLevel();
    if (HasFatalFailure())
        return;
    EXPECT_GT(world.control.score, 0u) << "the first level's time bonus";
    EXPECT_EQ(world.control.score % 10, 0u);

    for (int32_t next = 1; next < 3; ++next)
    {
        // The final wave's aircraft do not follow the pilot into the next level.
        ShootDownEveryEnemy();
        ASSERT_TRUE(BeginNextLevel(world));
        EXPECT_EQ(world.control.levelIndex, next);
        EXPECT_EQ(world.requests.startNextLevel, 0);
        ASSERT_TRUE(InitializeGameMode(world));
        EXPECT_EQ(world.step.gameLevelMode, LevelArrivalWait);
        EXPECT_EQ(world.specials.warpIsReady, 0);
        PlayLevel();
        if (HasFatalFailure())
            return;
    }
    // The third level's air boss was met and brought down on the way.
    EXPECT_GE(world.statistics.events[kCombatAirBossDestroyed], 1u);
    // After the last level there is no next one: the in-game screen shows the win.
    EXPECT_FALSE(BeginNextLevel(world));
}

} // namespace
