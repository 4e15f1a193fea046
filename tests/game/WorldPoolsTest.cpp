// The pools only a game fills are not made at start-up: the global start-up
// leaves them without slots, the first game's preparation makes every one
// ready, and a later preparation keeps the slots (and what lives in them).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "AirBarrierList.h"
#include "BossList.h"
#include "Carrier.h"
#include "DemoWorld.h"
#include "DistortionList.h"
#include "EnemyAircraftList.h"
#include "EnemyHelicopterList.h"
#include "GameInitialize.h"
#include "GroundBossList.h"
#include "GroundUnitList.h"
#include "MapBarrierList.h"
#include "MessageList.h"
#include "PlayerAircraftList.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "SnakeBossList.h"
#include "World.h"
#include "WorldPools.h"
#include "WorldTables.h"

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
    return {StateOf<Boss>("air bosses", world.bossList),
            StateOf<GroundBoss>("ground bosses", world.groundBossList),
            StateOf<SnakeBoss>("snake bosses", world.snakeBossList),
            StateOf<EnemyAircraft>("enemy aircraft", world.enemyAircraftList),
            StateOf<EnemyHelicopter>("helicopters", world.enemyHelicopterList),
            StateOf<GroundUnit>("ground units", world.groundUnitList),
            StateOf<AirBarrier>("air barriers", world.airBarrierList),
            StateOf<MapBarrier>("map barriers", world.mapBarrierList),
            StateOf<Message>("messages", *world.effects.messages)};
}

// What the start-up leaves is only seen in a process that has not run a game
// yet: the start-up runs once per process, and other tests of this program
// play games first. So the checks run in a fresh copy of this program (the
// death-test machinery re-runs it with only this test) and report by exit code,
// leaving at once: the end-of-run leak scan belongs to the whole program.
void StartUpThenTwoGamePreparations()
{
    int faults = 0;
    const auto check = [&faults](bool holds, const char* what, const char* pool) {
        if (!holds)
        {
            std::fprintf(stderr, "fault: %s (%s)\n", what, pool);
            ++faults;
        }
    };
    if (!InitializeGlobals(demo_world::ProgramLoop(), world))
    {
        std::fprintf(stderr, "fault: the start-up failed\n");
        std::_Exit(2);
    }
    for (const PoolState& pool : States())
    {
        check(!pool.ready, "ready before a game", pool.name);
        check(pool.slots == nullptr, "slots before a game", pool.name);
    }

    if (!PrepareWorldPools(world))
    {
        std::fprintf(stderr, "fault: the first preparation failed\n");
        std::_Exit(3);
    }
    const std::vector<PoolState> made = States();
    for (const PoolState& pool : made)
    {
        check(pool.ready, "not ready after the first game's preparation", pool.name);
        check(pool.slots != nullptr, "no slots after the first game's preparation", pool.name);
    }
    // The world's table the start-up handed the pool reaches the slots made later.
    check(world.groundUnitList.GetObject(0)->tables == world.tables, "slot table", "ground units");
    // So do the world's own messages and distortions, through its effects
    // table: a family shows them in the world it was lent, no other.
    const DistortionList* distortions = world.effects.distortions;
    const MessageList* messages = world.effects.messages;
    check(distortions != nullptr && messages != nullptr, "the table's messages and distortions", "world");
    const struct
    {
        const char* pool;
        bool lent;
    } lent[] = {
        {"enemy aircraft", world.enemyAircraftList.GetObject(0)->distortionList == distortions},
        {"helicopters", world.enemyHelicopterList.GetObject(0)->distortionList == distortions},
        {"air bosses", world.bossList.GetObject(0)->distortionList == distortions},
        {"ground bosses", world.groundBossList.GetObject(0)->distortionList == distortions},
        {"snake bosses", world.snakeBossList.GetObject(0)->distortionList == distortions},
        {"ground units", world.groundUnitList.GetObject(0)->distortionList == distortions},
        {"air barriers", world.airBarrierList.GetObject(0)->distortionList == distortions},
        {"rogues", world.enemyRogueList.GetObject(0)->distortionList == distortions},
        {"teleporters", world.teleporterList.GetObject(0)->distortionList == distortions},
        {"goodies", world.goodies.GetObject(0)->messageList == messages},
        {"player aircraft", world.playerAircraftList.GetObject(0)->messageList == messages &&
                                world.playerAircraftList.GetObject(0)->distortionList == distortions},
        {"carrier", world.carrier.effects == &world.effects},
    };
    for (const auto& entry : lent)
        check(entry.lent, "the world's effects not lent", entry.pool);

    // A unit alive in its pool when the next game is prepared stays alive.
    GroundUnit* unit = world.groundUnitList.GetObject(3);
    unit->objectActive = true;
    if (!PrepareWorldPools(world))
    {
        std::fprintf(stderr, "fault: the second preparation failed\n");
        std::_Exit(4);
    }
    const std::vector<PoolState> kept = States();
    for (size_t i = 0; i < kept.size(); ++i)
        check(kept[i].slots == made[i].slots, "slots made again", kept[i].name);
    check(world.groundUnitList.GetObject(3)->objectActive, "a live unit dropped", "ground units");
    unit->objectActive = false;
    std::_Exit(faults == 0 ? 0 : 1);
}

TEST(WorldPools, AreMadeByTheFirstGameNotTheStartUpAndKeptAfter)
{
    SavedGlobals saved;
    saved.Set(::testing::GTEST_FLAG(death_test_style), "threadsafe");
    EXPECT_EXIT(StartUpThenTwoGamePreparations(), ::testing::ExitedWithCode(0), "");
}

} // namespace
