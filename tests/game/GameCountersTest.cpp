// The counters of the game in progress on the demo's first level: a fresh
// game starts them at 0 and counts itself and its levels, shots and lost
// aircraft count as they happen, and a resumed game goes on from the counts
// its saved game kept.
#include <algorithm>
#include <iterator>

#include "DamageRules.h"
#include "DemoLevelWorld.h"
#include "SavedGameManager.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

class GameCountersTest : public DemoLevelWorld
{
protected:
    GameCountersTest() : DemoLevelWorld(0) {}
    void SetUp() override
    {
        DemoLevelWorld::SetUp();
        saved.Save(savedGameManager.informationCached);
        saved.Save(savedGameManager.workingRecord);
    }
};

TEST_F(GameCountersTest, AFreshGameStartsAtZeroAndCountsItselfAndEachLevel)
{
    std::fill(std::begin(world.statistics.game), std::end(world.statistics.game), 7u);
    const uint32_t games = world.statistics.events[kCombatGameBegun];
    const uint32_t levels = world.statistics.events[kCombatLevelBegun];
    world.control.gameActive = 0;
    ASSERT_TRUE(BeginNewGame(world, 0));
    for (uint32_t counter : world.statistics.game)
        EXPECT_EQ(counter, 0u);
    EXPECT_EQ(world.statistics.events[kCombatGameBegun], games + 1);
    EXPECT_EQ(world.statistics.events[kCombatLevelBegun], levels + 1);

    ASSERT_TRUE(BeginNextLevel(world));
    EXPECT_EQ(world.statistics.events[kCombatGameBegun], games + 1);
    EXPECT_EQ(world.statistics.events[kCombatLevelBegun], levels + 2);
}

TEST_F(GameCountersTest, ShotsAndALostAircraftCountForThisGame)
{
    saved.Set(world.sources.controls, &HoldTheGun);
    Steps(300);
    const uint32_t shots = ship->weapons.shotCounts[0] + ship->weapons.shotCounts[1] + ship->weapons.shotCounts[2];
    ASSERT_GT(shots, 0u) << "the gun was held for 3 s";
    EXPECT_EQ(world.statistics.game[kGameWeaponsFired], shots);

    EXPECT_EQ(world.statistics.game[kGameCraftLost], 0u);
    ship->supplies.invincible = 0;
    ASSERT_TRUE(ship->DamageAircraft(ship->supplies.maxShield * 2.0, ship->x, ship->y, true));
    EXPECT_EQ(world.statistics.game[kGameCraftLost], 1u);
    // A wreck is not lost twice.
    ship->DamageAircraft(ship->supplies.maxShield * 2.0, ship->x, ship->y, true);
    EXPECT_EQ(world.statistics.game[kGameCraftLost], 1u);
}

TEST_F(GameCountersTest, AResumedGameGoesOnFromTheCountsItsSavedGameKept)
{
    const uint32_t kept[kGameCounters] = {40, 1, 12, 2, 5, 3};
    std::copy(std::begin(kept), std::end(kept), std::begin(world.statistics.game));
    ASSERT_TRUE(savedGameManager.CacheGameInformation());
    world.statistics.BeginGame();

    world.control.gameActive = 0;
    ASSERT_TRUE(BeginNewGame(world, NewGameRequest{0, true}));
    EXPECT_EQ(world.control.levelIndex, 1) << "the level after the one saved";
    for (uint32_t n = 0; n < kGameCounters; ++n)
        EXPECT_EQ(world.statistics.game[n], kept[n]) << n;
}

} // namespace
