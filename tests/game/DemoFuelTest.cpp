// The demo's first level on its fuel: a pilot who holds the afterburner and
// the gun for three minutes, twice what ended the first game before, still
// has fuel (at cruise a full tank lasts the level's whole time limit); the
// guide's bingo call comes on the way.
#include <algorithm>

#include "DemoLevelWorld.h"
#include "LogCapture.h"
#include "PlayerAircraft.h"
#include "SharedWorld.h"

namespace {

void FullThrottle(WorldControls* keyboard, WorldControls*)
{
    keyboard->thrust = 1.0;
    keyboard->firePrimary = 1;
}

class DemoFuelTest : public DemoLevelWorld
{
protected:
    DemoFuelTest() : DemoLevelWorld(0) {}
};

TEST_F(DemoFuelTest, AFullTankOnTheAfterburnerLastsThreeMinutesOfTheFirstLevel)
{
    saved.Set(world.sources.controls, &FullThrottle);
    LogCapture trace;
    float lowest = ship->supplies.fuel;
    for (int second = 0; second < 180; ++second)
    {
        for (int step = 0; step < 100; ++step)
        {
            UpdateGameObjects(world);
            if (world.playerAircraftList.controlledAircraft == ship && ship->mode == PlayerAircraft::Flying)
                lowest = std::min(lowest, ship->supplies.fuel);
        }
        ASSERT_FALSE(trace.Contains("You are out of fuel !")) << "after " << second << " s";
    }
    EXPECT_GT(lowest, 0.0f);
    EXPECT_TRUE(trace.Contains("Message \"Bingo fuel !\" started successfully."));
}

} // namespace
