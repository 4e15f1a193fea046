// A destroyed ground boss releases the air and snake bosses its record names,
// through the starts the program's start-up installs: each released boss
// appears where the ground boss stood and goes through its arrival; a record
// that names none releases nothing. Played on the demo's crawler fortress,
// whose record lets the Marsh Serpent loose.
#include <gtest/gtest.h>

#include "BossList.h"
#include "BossManager.h"
#include "DamageRules.h"
#include "DebrisList.h"
#include "DemoWorld.h"
#include "Game.h"
#include "GameControl.h"
#include "GameLoop.h"
#include "GroundBossList.h"
#include "GroundBossManager.h"
#include "PlayerAircraftList.h"
#include "Projectile.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "SnakeBossList.h"
#include "SavedGlobals.h"
#include "SnakeBossManager.h"
#include "UserInfo.h"
#include "VideoTimer.h"
#include "World.h"

namespace {

constexpr uint32_t kNone = 99999999;
constexpr uint32_t kCrawlerID = 1000, kStormcrowID = 1000, kSerpentID = 1000;

void NoControls(WorldControls*, WorldControls*) {}

class GroundBossRelease : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(demo_world::Load());
        savedSource = world.sources.controls;
        world.sources.controls = &NoControls;
        ASSERT_TRUE(demo_world::StartLevel(31));
    }
    void TearDown() override
    {
        EmptyBosses();
        world.sources.controls = savedSource;
        world.start.worldStartClock = -1.0;
        world.start.worldRandomSeed = -1;
        world.control.gameActive = 0;
    }

    static void EmptyBosses()
    {
        for (GroundBoss* boss = world.groundBossList.GetFirstLinkedObject(); boss != nullptr;
             boss = world.groundBossList.GetNextLinkedObject())
            boss->objectActive = false;
        world.groundBossList.Update();
        world.bossList.EmptyPool();
        world.snakeBossList.Empty();
        // The wrecks' explosions and pieces go too: debris flies on into the
        // next level, and later tests replay worlds exactly.
        EmptyFlyingObjects(world);
        for (Debris* piece = world.effects.debris->GetFirstLinkedObject(); piece != nullptr;
             piece = world.effects.debris->GetNextLinkedObject())
            piece->objectActive = false;
        world.effects.debris->Update();
    }

    GroundBoss* StartCrawler(double x, double y)
    {
        GroundBoss* boss = nullptr;
        if (!world.groundBossList.StartGroundBossWithResourceID(kCrawlerID, x, y, 0.0, 0.0, 0.0, &boss))
            return nullptr;
        return boss;
    }

    // The first pilot is the one playing; the caller saves the pilots first.
    static void MakeFirstPilotCurrent()
    {
        if (userInfo.numberUsers == 0)
            userInfo.numberUsers = 1;
        userInfo.currentUser = 0;
        userInfo.users[0].active = 1;
    }

    static constexpr uint32_t kGroundBossCounter = 25; // the pilots' ground-boss kills

    WorldControlsSource savedSource = nullptr;
};

TEST_F(GroundBossRelease, TheDemoCrawlersRecordNamesTheSerpent)
{
    uint32_t serpent = kNone;
    ASSERT_TRUE(snakeBossManager.GetResourceIndex(kSerpentID, &serpent));
    uint32_t crawler = kNone;
    ASSERT_TRUE(groundBossManager.GetResourceIndex(kCrawlerID, &crawler));
    const GroundBossPropertiesResource* record = groundBossManager.GetGroundBossRecord(crawler);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->releaseSnakeBossesEnabled, 1u);
    EXPECT_EQ(record->releaseSnakeBossIndex[0], serpent) << "resolved at the scenario load";
}

TEST_F(GroundBossRelease, ADestroyedBossStartsWhatItsRecordNamesWithTheirArrival)
{
    uint32_t stormcrow = kNone, serpent = kNone;
    ASSERT_TRUE(bossManager.GetResourceIndex(kStormcrowID, &stormcrow));
    ASSERT_TRUE(snakeBossManager.GetResourceIndex(kSerpentID, &serpent));
    struct Case
    {
        const char* name;
        uint32_t airFlag, airIndex, snakeFlag, snakeIndex;
        uint16_t airBosses, snakeBosses;
    };
    const Case cases[] = {
        {"the demo record: the serpent", 0, kNone, 1, serpent, 0, 1},
        {"an air boss", 1, stormcrow, 0, kNone, 1, 0},
        {"both, in two slots each", 1, stormcrow, 1, serpent, 2, 2},
        {"flags set, every slot empty", 1, kNone, 1, kNone, 0, 0},
        {"slots named, flags clear", 0, stormcrow, 0, serpent, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const double x = world.playerAircraftList.controlledAircraft->x + 300.0;
        const double y = world.playerAircraftList.controlledAircraft->y + 200.0;
        GroundBoss* boss = StartCrawler(x, y);
        ASSERT_NE(boss, nullptr);
        GroundBossPropertiesResource& r = boss->properties;
        r.releaseBossesEnabled = c.airFlag;
        r.releaseSnakeBossesEnabled = c.snakeFlag;
        for (uint32_t i = 0; i < 8; i++)
            r.releaseBossIndex[i] = r.releaseSnakeBossIndex[i] = kNone;
        // Two slots each where the case names two, the others none.
        const uint32_t slots = c.airBosses == 2 ? 2 : 1;
        for (uint32_t i = 0; i < slots; i++)
        {
            r.releaseBossIndex[3 + i] = c.airIndex;
            r.releaseSnakeBossIndex[5 + i] = c.snakeIndex;
        }
        const uint16_t airBefore = world.bossList.numberObjects, snakesBefore = world.snakeBossList.numberObjects;
        const double now = world.timer.clock;

        boss->Destroy();

        EXPECT_EQ(boss->state, GroundBoss::kDestroyed);
        ASSERT_EQ(world.bossList.numberObjects, airBefore + c.airBosses);
        ASSERT_EQ(world.snakeBossList.numberObjects, snakesBefore + c.snakeBosses);
        for (Boss* air = world.bossList.GetFirstLinkedObject(); air != nullptr; air = world.bossList.GetNextLinkedObject())
        {
            EXPECT_DOUBLE_EQ(air->x, x);
            EXPECT_DOUBLE_EQ(air->y, y);
            EXPECT_EQ(air->arrived, 0);
            EXPECT_FLOAT_EQ(air->arrivalStart, static_cast<float>(now));
            EXPECT_FLOAT_EQ(air->arrivalFactor, 1.0f);
        }
        for (SnakeBoss* snake = world.snakeBossList.GetFirstLinkedObject(); snake != nullptr;
             snake = world.snakeBossList.GetNextLinkedObject())
        {
            EXPECT_DOUBLE_EQ(snake->body.frontX, x);
            EXPECT_DOUBLE_EQ(snake->body.frontY, y);
            EXPECT_EQ(snake->arrived, 0u);
            EXPECT_FLOAT_EQ(snake->arrivalStartTime, static_cast<float>(now));
            EXPECT_FLOAT_EQ(snake->fadeFactor, 1.0f);
        }
        EmptyBosses();
    }
}

// A boss that counts toward the level's goal adds its credit to the game's
// destruction count and one kill to the pilot's ground-boss counter, to its
// total over all pilots and to this game's bosses; one that does not counts
// nowhere.
TEST_F(GroundBossRelease, AGoalBossCountsItsCreditAndItsKillInTheStatistics)
{
    SavedGlobals saved(userInfo.numberUsers, userInfo.currentUser, userInfo.users[0], userInfo.general);
    MakeFirstPilotCurrent();
    ASSERT_NE(world.statistics.countPilotEvent, nullptr) << "the start-up hands the kills to the pilots";
    struct Case
    {
        const char* name;
        uint32_t goal, credit;
        uint32_t counted; // kills counted in each statistic
    };
    const Case cases[] = {
        {"a goal boss worth 3", 1, 3, 1},
        {"a goal boss worth nothing", 1, 0, 1},
        {"not a goal boss", 0, 5, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GroundBoss* boss = StartCrawler(1000.0, 1000.0);
        ASSERT_NE(boss, nullptr);
        boss->properties.countsAsBossKill = c.goal;
        boss->properties.bossKillCredit = c.credit;
        const uint32_t components = world.control.componentsCollected;
        const uint32_t pilot = userInfo.users[0].moreCounters[kGroundBossCounter - 24];
        const uint32_t total = userInfo.general.totals[kGroundBossCounter - 1];
        const uint32_t game = world.statistics.game[kGameBossesDestroyed];

        boss->Destroy();

        EXPECT_EQ(world.control.componentsCollected, components + c.goal * c.credit);
        EXPECT_EQ(userInfo.users[0].moreCounters[kGroundBossCounter - 24], pilot + c.counted);
        EXPECT_EQ(userInfo.general.totals[kGroundBossCounter - 1], total + c.counted);
        EXPECT_EQ(world.statistics.game[kGameBossesDestroyed], game + c.counted);
        EmptyBosses();
    }
}

// A boss shot down by the player is one kill in every statistic, whether it
// counts toward the level's goal (its destruction counts it) or not (the
// damage rule does).
TEST_F(GroundBossRelease, AShotDownBossIsOneKillWhetherOrNotItIsAGoal)
{
    SavedGlobals saved(userInfo.numberUsers, userInfo.currentUser, userInfo.users[0], userInfo.general);
    MakeFirstPilotCurrent();
    for (uint32_t goal : {1u, 0u})
    {
        SCOPED_TRACE(goal == 1 ? "a goal boss" : "not a goal boss");
        GroundBoss* boss = StartCrawler(1000.0, 1000.0);
        ASSERT_NE(boss, nullptr);
        boss->properties.countsAsBossKill = goal;
        const uint32_t pilot = userInfo.users[0].moreCounters[kGroundBossCounter - 24];
        const uint32_t total = userInfo.general.totals[kGroundBossCounter - 1];
        const uint32_t game = world.statistics.game[kGameBossesDestroyed];
        const uint32_t events = world.statistics.events[kCombatGroundBossDestroyed];

        world.groundBossList.Update(); // awake after its start
        boss->shielded = 0;            // whatever its tentacles do: this is about the count
        ASSERT_TRUE(DamageGroundBoss(world, boss, 1e9, boss->x, boss->y, Projectile::kProjectileOwnerPlayer));
        boss->Destroy(); // the end of its dying phase

        EXPECT_EQ(userInfo.users[0].moreCounters[kGroundBossCounter - 24], pilot + 1);
        EXPECT_EQ(userInfo.general.totals[kGroundBossCounter - 1], total + 1);
        EXPECT_EQ(world.statistics.game[kGameBossesDestroyed], game + 1);
        EXPECT_EQ(world.statistics.events[kCombatGroundBossDestroyed], events + 1);
        EmptyBosses();
    }
}

} // namespace
