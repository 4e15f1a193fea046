// The demo data unloaded and loaded again in one process, as when a player
// leaves a scenario and opens it (or another) again: the world started on the
// new data reads nothing of the freed one, neither through the map barriers'
// slots nor through debris that was still flying when the data went.
#include <gtest/gtest.h>

#include "DebrisList.h"
#include "DebrisManager.h"
#include "DemoWorld.h"
#include "Game.h"
#include "GameControl.h"
#include "MapBarrierList.h"
#include "PlayerAircraftList.h"
#include "SavedGlobals.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

TEST(ScenarioReload, TheWorldStartedOnDataLoadedAgainReadsNothingOfTheOldData)
{
    SavedGlobals saved;
    saved.Set(world.sources.controls, &NoWorldControls);
    saved.Set(world.switches.billboardTutorialModeActive, 0);
    ASSERT_TRUE(demo_world::Load());
    ASSERT_TRUE(demo_world::StartLevel(17));
    ASSERT_GT(world.mapBarrierList.numberObjects, 0u) << "the first map places its barriers";
    ASSERT_GT(debrisManager.ResourceCount(), 0u);
    const PlayerAircraft* ship = world.playerAircraftList.controlledAircraft;
    ASSERT_TRUE(world.effects.debris->StartDebrisCluster(0, nullptr, 6, ship->x, ship->y, 400.0, 0.0, 0.0));
    for (int i = 0; i < 10; ++i)
        UpdateGameObjects(world);
    ASSERT_GT(world.effects.debris->numberObjects, 0u) << "pieces still in the air";

    demo_world::Unload();
    EXPECT_EQ(world.effects.debris->numberObjects, 0u) << "the pieces go with the data they draw";
    ASSERT_TRUE(demo_world::Load());
    ASSERT_TRUE(demo_world::StartLevel(17));
    EXPECT_GT(world.mapBarrierList.numberObjects, 0u);
    for (int i = 0; i < 10; ++i)
        UpdateGameObjects(world);
    world.start.worldStartClock = -1.0;
    world.start.worldRandomSeed = -1;
    world.control.gameActive = 0;
    demo_world::Unload();
}

} // namespace
