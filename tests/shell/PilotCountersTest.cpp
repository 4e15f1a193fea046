// The kills and teleports of the damage rules land in the current pilot's
// statistics counters and in the totals over all pilots.
#include <gtest/gtest.h>

#include <cstring>

#include "GameInitialize.h"
#include "PlayerAircraft.h"
#include "UserInfoFixture.h"

namespace {

using PilotCountersTest = UserInfoFixture;

uint32_t Counter(const UserInformation& pilot, uint32_t n)
{
    return n <= 23 ? pilot.counters[n - 1] : pilot.moreCounters[n - 24];
}

TEST_F(PilotCountersTest, EachEventCountsInItsCounterForThePilotAndAllPilots)
{
    // Without a pilot nothing is counted (and nothing breaks).
    CountPilotEvent(kCombatEnemyAircraftDestroyed);
    EXPECT_EQ(pilots->general.totals[8], 0u);

    uint32_t index = 0;
    ASSERT_TRUE(pilots->AddUserInformation("Ace", 0, &index));
    ASSERT_TRUE(pilots->SetCurrentUserIndex(index));
    struct Case
    {
        CombatEvent event;
        uint32_t counter;
    } cases[] = {
        {kCombatEnemyAircraftDestroyed, 9}, {kCombatGroundUnitDestroyed, 10}, {kCombatComponentGoodyShotDown, 10},
        {kCombatAirBossDestroyed, 11},      {kCombatGoodyShotDown, 15},       {kCombatTeleported, 16},
        {kCombatTeleporterDestroyed, 17},   {kCombatRogueDestroyed, 24},      {kCombatGroundBossDestroyed, 25},
        {kCombatSnakeBossDestroyed, 26},    {kCombatAirBarrierDestroyed, 27}, {kCombatHelicopterDestroyed, 28},
        {kCombatLevelBegun, 2},             {kCombatCraftLost, 7},            {kCombatCarrierLanding, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.counter);
        const UserInformation& pilot = *pilots->GetUserInformation();
        const uint32_t before = Counter(pilot, c.counter);
        const uint32_t totalBefore = pilots->general.totals[c.counter - 1];
        CountPilotEvent(c.event);
        EXPECT_EQ(Counter(pilot, c.counter), before + 1);
        EXPECT_EQ(pilots->general.totals[c.counter - 1], totalBefore + 1);
    }
    // A game begun is the pilot's games played, which has no total.
    const uint32_t games = pilots->GetTotalNumberGames();
    CountPilotEvent(kCombatGameBegun);
    EXPECT_EQ(pilots->GetTotalNumberGames(), games + 1);
    EXPECT_EQ(pilots->general.totals[0], 0u);
    // Events without a pilot counter change nothing.
    UserInformation copy = *pilots->GetUserInformation();
    CountPilotEvent(kCombatEventCount);
    EXPECT_EQ(std::memcmp(&copy, pilots->GetUserInformation(), sizeof copy), 0);
}

// The maneuvers the player's aircraft flies land in the pilot's counters 18
// to 23 and in their totals over all pilots, as its shots do.
TEST_F(PilotCountersTest, EachManeuverCountsInItsCounterForThePilotAndAllPilots)
{
    uint32_t index = 0;
    ASSERT_TRUE(pilots->AddUserInformation("Ace", 0, &index));
    ASSERT_TRUE(pilots->SetCurrentUserIndex(index));
    const struct
    {
        PlayerAircraft::ManeuverCount maneuver;
        uint32_t counter;
    } cases[] = {
        {PlayerAircraft::kFullRolls, 18}, {PlayerAircraft::kKnifeEdgePasses, 19}, {PlayerAircraft::kFullLoops, 20},
        {PlayerAircraft::kHalfLoops, 21}, {PlayerAircraft::kAerobrakes, 22},      {PlayerAircraft::kStrafes, 23},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.counter);
        const UserInformation& pilot = *pilots->GetUserInformation();
        const uint32_t before = Counter(pilot, c.counter);
        const uint32_t totalBefore = pilots->general.totals[c.counter - 1];
        CountPilotManeuver(c.maneuver);
        EXPECT_EQ(Counter(pilot, c.counter), before + 1);
        EXPECT_EQ(pilots->general.totals[c.counter - 1], totalBefore + 1);
    }
    UserInformation copy = *pilots->GetUserInformation();
    CountPilotManeuver(PlayerAircraft::kManeuverCounts);
    EXPECT_EQ(std::memcmp(&copy, pilots->GetUserInformation(), sizeof copy), 0);
}

} // namespace
