// A second game on the scenario loaded for the first, after the program
// wrote a file of its own (the score tables, a saved game) in the host's byte
// order: the map's layers read as they did for the first game.
#include "AirBarrierList.h"
#include "DamageRules.h"
#include "DemoLevelWorld.h"
#include "LogCapture.h"
#include "MFile.h"
#include "SharedWorld.h"
#include "World.h"

namespace {

// Level 2 flies over the map that places air barriers.
class SecondGameTest : public DemoLevelWorld
{
protected:
    SecondGameTest() : DemoLevelWorld(1) {}
};

TEST_F(SecondGameTest, TheMapsLayersReadAsForTheFirstGameAfterAHostOrderFileWasWritten)
{
    const uint32_t barriers = world.airBarrierList.numberObjects;
    ASSERT_GT(barriers, 0u) << "the first game's map places its air barriers";
    saved.Save(MFile::currentEndianness);

    LogCapture trace;
    MFile::currentEndianness = MFile::hostEndianness;
    world.control.gameActive = 0;
    ASSERT_TRUE(BeginNewGame(world, 1) && InitializeGameMode(world));
    EXPECT_FALSE(trace.Contains("no valid version header")) << trace.Content().substr(0, 2000);
    EXPECT_EQ(world.airBarrierList.numberObjects, barriers);
}

} // namespace
