// The pools only a game fills are not made at start-up: the global start-up
// leaves them without slots, the first game's preparation makes every one
// ready, and a later preparation keeps the slots (and what lives in them).
#include <gtest/gtest.h>

#include <vector>

#include "AirBarrierList.h"
#include "BossList.h"
#include "EnemyAircraftList.h"
#include "EnemyHelicopterList.h"
#include "GameInitialize.h"
#include "GroundBossList.h"
#include "GroundUnitList.h"
#include "MapBarrierList.h"
#include "MessageList.h"
#include "SnakeBossList.h"
#include "WorldPools.h"

namespace {

// Each pool's slots, in one row per pool.
struct PoolState
{
    const char* name;
    bool ready;
    const void* slots;
};

template <class Element, class Pool>
PoolState StateOf(const char* name, Pool& pool)
{
    return {name, pool.LinkedObjectList<Element>::initialized, pool.GetObject(0)};
}

std::vector<PoolState> States()
{
    return {StateOf<Boss>("air bosses", bossList),
            StateOf<GroundBoss>("ground bosses", groundBossList),
            StateOf<SnakeBoss>("snake bosses", snakeBossList),
            StateOf<EnemyAircraft>("enemy aircraft", enemyAircraftList),
            StateOf<EnemyHelicopter>("helicopters", enemyHelicopterList),
            StateOf<GroundUnit>("ground units", groundUnitList),
            StateOf<AirBarrier>("air barriers", airBarrierList),
            StateOf<MapBarrier>("map barriers", mapBarrierList),
            StateOf<Message>("messages", messageList)};
}

TEST(WorldPools, AreMadeByTheFirstGameNotTheStartUpAndKeptAfter)
{
    ASSERT_TRUE(InitializeGlobals());
    for (const PoolState& pool : States())
    {
        EXPECT_FALSE(pool.ready) << pool.name;
        EXPECT_EQ(pool.slots, nullptr) << pool.name << ": no slots before a game";
    }

    ASSERT_TRUE(PrepareWorldPools());
    const std::vector<PoolState> made = States();
    for (const PoolState& pool : made)
    {
        EXPECT_TRUE(pool.ready) << pool.name;
        EXPECT_NE(pool.slots, nullptr) << pool.name;
    }
    // The settings the start-up set reach the slots made later.
    EXPECT_EQ(groundUnitList.GetObject(0)->settings, &groundUnitList.settings);
    EXPECT_TRUE(groundUnitList.settings.convertVelocityForDifficulty != nullptr);

    // A unit alive in its pool when the next game is prepared stays alive.
    GroundUnit* unit = groundUnitList.GetObject(3);
    unit->objectActive = true;
    ASSERT_TRUE(PrepareWorldPools());
    const std::vector<PoolState> kept = States();
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i].slots, made[i].slots) << kept[i].name << ": made once";
    EXPECT_TRUE(groundUnitList.GetObject(3)->objectActive);
    unit->objectActive = false;
}

} // namespace
