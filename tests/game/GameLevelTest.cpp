// The current level as it is prepared from its record: group sizes, the
// enemies held back by the at-once limit and their release, movies, weather
// tables, and the game control's component share.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "EnemyAircraftList.h"
#include "EnemyHelicopterList.h"
#include "GameControl.h"
#include "GameLevel.h"
#include "RandomNumber.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "TestLevels.h"
#include "World.h"

namespace {

constexpr uint32_t kNone = GameLevel::kNone;

std::unique_ptr<GameLevelPropertiesResource> EmptyRecord()
{
    auto record = std::make_unique<GameLevelPropertiesResource>();
    std::memset(record.get(), 0, sizeof *record);
    for (uint32_t slot = 0; slot < 20; ++slot)
        record->enemyAircraftIndex[slot] = kNone;
    for (uint32_t& id : record->musicTrackID)
        id = kNone;
    return record;
}

TEST(GameLevelGroups, DrawnCountsStayInTheirRangeAndNeverDivideByZero)
{
    struct Case
    {
        uint32_t minimum, maximum, low, high;
    };
    const Case cases[] = {
        {3, 3, 3, 3},     // a fixed size
        {2, 6, 2, 6},     // a range
        {5, 2, 5, 5},     // a maximum below the minimum: the minimum, no division
        {0, 65535, 0, 0}, // a range of 65536 is 0 as a 16-bit number: the minimum
    };
    RandomGenerator random;
    random.Seed(99);
    for (const Case& c : cases)
        for (int draw = 0; draw < 200; ++draw)
        {
            const uint32_t crank = random.numberCranks;
            const uint32_t n = GameLevel::DrawGroupCount(random, c.minimum, c.maximum);
            EXPECT_GE(n, c.low) << c.minimum << ".." << c.maximum;
            EXPECT_LE(n, c.high) << c.minimum << ".." << c.maximum;
            EXPECT_EQ(random.numberCranks, crank + 1) << "one draw per group";
        }
}

TEST(GameLevelGroups, HoldsBackBeyondTheAtOnceLimitAndReleasesInTurn)
{
    auto record = EmptyRecord();
    // Three groups of 10 (slots 0, 5 and 19), at most 10 at once; slot 7 has maximum 0.
    for (uint32_t slot : {0u, 5u, 19u})
    {
        record->enemyAircraftIndex[slot] = slot;
        record->enemyAircraftID[slot] = 2000 + slot;
        record->enemyAircraftMinimum[slot] = record->enemyAircraftMaximum[slot] = 10;
    }
    record->enemyAircraftIndex[7] = 7;
    record->maximumEnemyAircraft = 10;
    auto level = std::make_unique<GameLevel>();
    ASSERT_TRUE(level->ReloadLevelProperties(record.get()));
    ASSERT_EQ(level->enemyAircraft.number, 3u);
    EXPECT_EQ(level->enemyAircraft.total, 30u);
    ASSERT_EQ(level->heldBackAircraft.active, 1);
    for (uint32_t g = 0; g < 3; ++g)
    {
        EXPECT_EQ(level->enemyAircraft.groups[g].drawnCount, 3u); // a third of 10, truncated
        EXPECT_EQ(level->heldBackAircraft.count[g], 7u);
    }
    // One from each holding group in turn, 21 in all; then the flag clears.
    uint32_t index = kNone;
    ASSERT_TRUE(level->GetNextExtraEnemyAircraft(&index));
    EXPECT_EQ(index, 0u);
    ASSERT_TRUE(level->GetNextExtraEnemyAircraft(&index));
    EXPECT_EQ(index, 5u);
    ASSERT_TRUE(level->GetNextExtraEnemyAircraft(&index));
    EXPECT_EQ(index, 19u);
    int released = 3;
    while (level->GetNextExtraEnemyAircraft(nullptr))
        released++;
    EXPECT_EQ(released, 21);
    EXPECT_EQ(level->heldBackAircraft.active, 0);
    EXPECT_FALSE(level->GetNextExtraEnemyAircraft(&index));

    // A limit equal to the total holds nothing back.
    record->maximumEnemyAircraft = 30;
    ASSERT_TRUE(level->ReloadLevelProperties(record.get()));
    EXPECT_EQ(level->heldBackAircraft.active, 0);
    EXPECT_EQ(level->heldBackAircraft.resourceIndex[4], kNone);
    EXPECT_FALSE(level->ReloadLevelProperties(nullptr));
}

// A level's at-once limits above 1 become its pools' limits; 0 or 1 leaves
// the limit an earlier level (or the pool's start) set.
TEST(GameLevelLimits, ALimitAbove1BecomesThePoolsAnd0Or1LeavesIt)
{
    SavedGlobals saved(world.enemyAircraftList.activeLimit, world.enemyHelicopterList.activeLimit);
    world.enemyAircraftList.activeLimit = 1;
    world.enemyHelicopterList.activeLimit = EnemyHelicopterList::kPoolSize;
    auto record = EmptyRecord();
    auto level = std::make_unique<GameLevel>();
    level->enemyAircraftPool = &world.enemyAircraftList;
    level->enemyHelicopterPool = &world.enemyHelicopterList;
    const struct
    {
        uint32_t aircraft, helicopters;
        uint32_t aircraftLimit, helicopterLimit;
    } levels[] = {
        {0, 0, 1, EnemyHelicopterList::kPoolSize}, // the pools' own start limits stay
        {1, 1, 1, EnemyHelicopterList::kPoolSize},
        {7, 4, 7, 4},
        {0, 1, 7, 4}, // the limits of the level before stay
        {1, 0, 7, 4},
        {2, 2, 2, 2},
    };
    for (const auto& l : levels)
    {
        SCOPED_TRACE(std::to_string(l.aircraft) + " aircraft, " + std::to_string(l.helicopters) + " helicopters");
        record->maximumEnemyAircraft = l.aircraft;
        record->maximumEnemyHelicopters = l.helicopters;
        ASSERT_TRUE(level->ReloadLevelProperties(record.get()));
        EXPECT_EQ(level->maximumEnemyAircraftAtOnce, l.aircraft);
        EXPECT_EQ(world.enemyAircraftList.activeLimit, l.aircraftLimit);
        EXPECT_EQ(world.enemyHelicopterList.activeLimit, l.helicopterLimit);
    }
}

TEST(GameLevelRecord, MoviesWeatherAndTexts)
{
    auto record = EmptyRecord();
    std::memset(record->introMovie, ' ', 10);
    std::strcpy(record->exitMovie, "Ending.mov");
    record->weatherType = 5;
    record->weatherIntensityLevel = 12;
    record->weatherIntensityTime = 8;
    record->destructionPercent = 75;
    record->bossMessageActive = 1;
    std::memset(record->bossMessage, 'A', sizeof record->bossMessage); // no terminator stored
    auto level = std::make_unique<GameLevel>();
    ASSERT_TRUE(level->ReloadLevelProperties(record.get()));
    EXPECT_EQ(level->hasIntroMovie, 0) << "a name of spaces is no movie";
    EXPECT_EQ(level->hasEndMovie, 1);
    EXPECT_EQ(level->weatherImageCount, 8u) << "kind 5 counts as kind 1";
    EXPECT_DOUBLE_EQ(level->weatherIntensity, 1.0);
    EXPECT_DOUBLE_EQ(level->weatherIntensityTime, 0.0);
    EXPECT_DOUBLE_EQ(level->minimumDestructionFraction, 0.75);
    EXPECT_EQ(level->airBossAnnouncement.on, 1);
    EXPECT_EQ(std::strlen(level->airBossAnnouncement.text), 63u);
}

TEST(GameControlLevels, ComponentShareAndLevelClamps)
{
    TestLevels levels(3);
    ASSERT_TRUE(levels.ok);
    levels.Record(0)->componentCount = 4;
    // Level 1 has no components: its share is 0, not a division by zero.
    auto& control = world.control;
    control.gameActive = 0;
    ASSERT_TRUE(control.BeginNewGame(0, 0, 100, 0.0));
    EXPECT_DOUBLE_EQ(control.componentShare, 0.25);
    EXPECT_TRUE(control.BeginNextLevel());
    EXPECT_DOUBLE_EQ(control.componentShare, 0.0);
    EXPECT_STREQ(control.GetGameLevelName(), "Level 2");
    EXPECT_DOUBLE_EQ(control.levelTimeLimit, 120.0);

    // Set-up after construction (index -1) takes level 0; past the list, the last.
    control.levelIndex = -1;
    EXPECT_TRUE(control.SetUpNewLevel());
    EXPECT_EQ(control.levelIndex, 0);
    control.levelIndex = 7;
    EXPECT_TRUE(control.SetUpNewLevel());
    EXPECT_EQ(control.levelIndex, 2);
    const char* name = nullptr;
    EXPECT_FALSE(control.GetLevelInformation(9, &name, nullptr, nullptr, nullptr, nullptr)) << "the test levels have no map";
    EXPECT_STREQ(name, "Level 3");

    // Ending twice adds the level clock twice.
    control.levelClock = 10.0;
    control.totalGameTime = 0.0;
    control.EndCurrentGame();
    control.EndCurrentGame();
    EXPECT_DOUBLE_EQ(control.totalGameTime, 20.0);
    EXPECT_EQ(control.gameOver, 1);
    EXPECT_EQ(control.gameActive, 0);
}

} // namespace
