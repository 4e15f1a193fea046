// The demo scenario's escort carrier, in the worlds the game builds headless:
// the third level starts it ahead of the player, the first has none; in play
// it is drawn, shown on the radar, handed to the enemies it launches against,
// warns as it is hit and sinks with a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Carrier.h"
#include "CarrierManager.h"
#include "DamageRules.h"
#include "DebrisList.h"
#include "DemoWorld.h"
#include "EnemyAircraftList.h"
#include "Game.h"
#include "GameControl.h"
#include "GameLoop.h"
#include "LevelScript.h"
#include "Message.h"
#include "MessageList.h"
#include "PlayerAircraftList.h"
#include "Radar.h"
#include "RadarKindPoints.h"
#include "SavedGlobals.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "WorldView.h"
#include "World.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<std::string> drawn;

void Record(const char* name)
{
    drawn.emplace_back(name);
}

int carrierPoints = 0;

void CountPoint(void*, const RadarObject&)
{
    carrierPoints++;
}

int MessagesReading(const char* text)
{
    int count = 0;
    for (Message* m = world.effects.messages->GetFirstLinkedObject(); m != nullptr; m = world.effects.messages->GetNextLinkedObject())
        count += m->objectActive && std::strcmp(m->text, text) == 0 ? 1 : 0;
    return count;
}

class CarrierWorld : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(demo_world::Load()) << "the build makes the data folder"; }
    static void TearDownTestSuite() { demo_world::Unload(); }
    void SetUp() override
    {
        saved.Set(world.sources.controls, &NoWorldControls);
        saved.Set(world.switches.billboardTutorialModeActive, 0);
        saved.Save(world.statistics);
        saved.Save(world.sources.levelScript);
        InstallLevelScriptWorld(world);
        world.start.worldStartClock = 1000.0;
        world.start.worldRandomSeed = 321;
        world.control.gameActive = 0;
    }
    void TearDown() override
    {
        world.start.worldStartClock = -1.0;
        world.start.worldRandomSeed = -1;
        world.control.gameActive = 0;
        world.sources.drawPass = nullptr;
    }
    // A new game on level `level` (0 the first) with its world built.
    void Begin(uint32_t level)
    {
        ASSERT_TRUE(BeginNewGame(world, level) && InitializeGameMode(world));
        ship = world.playerAircraftList.controlledAircraft;
        ASSERT_NE(ship, nullptr);
    }

    SavedGlobals saved;
    PlayerAircraft* ship = nullptr;
};

TEST_F(CarrierWorld, TheThirdLevelsCarrierSailsAheadOfThePlayerAndIsSeen)
{
    ASSERT_EQ(carrierManager.ResourceCount(), 1u) << "the demo's escort carrier";
    Begin(2);
    ASSERT_EQ(world.carrier.active, 1);
    EXPECT_EQ(world.carrier.state, uint32_t{Carrier::kAlive});
    EXPECT_TRUE(world.carrier.present);
    // Started on the player's heading, the player on its deck at the runway's
    // rear end for the takeoff run.
    EXPECT_NE(world.carrier.runPhase, uint32_t{Carrier::kNoRun});
    EXPECT_EQ(ship->carrierControlled, 1u);
    EXPECT_LT(std::hypot(world.carrier.x - ship->x, world.carrier.y - ship->y), world.carrier.boundingRadius);
    EXPECT_NEAR(std::remainder(world.carrier.heading - ship->heading, 2 * kPi), 0.0, 0.05);
    EXPECT_GT(world.carrier.shield, 0.0f);
    EXPECT_TRUE(world.carrier.InSafeZone(world.carrier.x + world.carrier.boundingRadius, world.carrier.y));

    // Drawn after the low distortions, and five circles on the radar.
    drawn.clear();
    world.sources.drawPass = &Record;
    DrawGameObjects(world);
    world.sources.drawPass = nullptr;
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "carrier"), drawn.end());
    carrierPoints = 0;
    ASSERT_NE(world.radar.sources.visit, nullptr);
    radar_kind_points::Visit(world.radar.sources, world, "carrier", &CountPoint, nullptr);
    EXPECT_EQ(carrierPoints, 5);

    // An aircraft the level script starts knows where the carrier is.
    ASSERT_NE(world.sources.levelScript.startAircraft, nullptr);
    ASSERT_TRUE(world.sources.levelScript.startAircraft(world, 0, ship->x + 900, ship->y, 0.0));
    const EnemyAircraft* newest = nullptr;
    for (const auto* a = world.enemyAircraftList.firstObject; a != nullptr; a = a->nextInList)
        newest = a;
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->carrierPresent, &world.carrier.present);
    EXPECT_EQ(newest->carrierX, &world.carrier.x);
    EXPECT_EQ(newest->carrierAimXMin, world.carrier.boxLeft);
    EXPECT_EQ(newest->carrierAimYMax, world.carrier.boxTop);
}

TEST_F(CarrierWorld, HitsWarnAndTheLastOneSinksIt)
{
    Begin(2);
    const float start = world.carrier.shield;
    EXPECT_FALSE(DamageCarrier(world, start, world.carrier.x, world.carrier.y)) << "untouchable while the player takes off";
    EXPECT_EQ(world.carrier.shield, start);
    for (int step = 0; step < 500 && world.carrier.runPhase != Carrier::kNoRun; step++)
        UpdateGameObjects(world);
    ASSERT_EQ(world.carrier.runPhase, uint32_t{Carrier::kNoRun});
    EXPECT_EQ(ship->carrierControlled, 0u) << "flying by itself";
    EXPECT_FALSE(DamageCarrier(world, start * 0.95, world.carrier.x, world.carrier.y));
    EXPECT_EQ(MessagesReading("Carrier shields critical !"), 1);
    EXPECT_EQ(MessagesReading("Carrier is under attack !"), 0);
    const uint32_t lost = world.statistics.events[kCombatCarrierLost];
    EXPECT_TRUE(DamageCarrier(world, start, world.carrier.x, world.carrier.y));
    EXPECT_EQ(MessagesReading("Carrier destroyed !"), 1);
    EXPECT_EQ(world.statistics.events[kCombatCarrierLost], lost + 1);
    // The wreck takes no more hits.
    EXPECT_FALSE(DamageCarrier(world, 1, world.carrier.x, world.carrier.y));
}

TEST_F(CarrierWorld, TheFirstLevelHasNoCarrierAndNoSafeZone)
{
    Begin(2);
    ASSERT_EQ(world.carrier.active, 1);
    const double x = world.carrier.x, y = world.carrier.y;
    Begin(0);
    EXPECT_EQ(world.carrier.active, 0);
    EXPECT_FALSE(world.carrier.present);
    EXPECT_FALSE(world.carrier.InSafeZone(x, y)) << "the last level's carrier leaves no zone behind";
    carrierPoints = 0;
    radar_kind_points::Visit(world.radar.sources, world, "carrier", &CountPoint, nullptr);
    EXPECT_EQ(carrierPoints, 0);
}

// The scenario unloaded while the wreck's pieces still fly.
using CarrierWreck = CarrierWorld;

TEST_F(CarrierWreck, UnloadingTheScenarioEndsTheWrecksFlyingDebris)
{
    Begin(2);
    // Once the player has taken off from its deck, the carrier can be hit.
    for (int step = 0; step < 500 && world.carrier.runPhase != Carrier::kNoRun; step++)
        UpdateGameObjects(world);
    EXPECT_TRUE(DamageCarrier(world, world.carrier.shield, world.carrier.x, world.carrier.y));
    ASSERT_GT(world.effects.debris->numberObjects, 0u) << "the carrier blew up into pieces";
    // The pieces draw with the scenario's sprites, which go with it.
    demo_world::Unload();
    EXPECT_EQ(world.effects.debris->numberObjects, 0u);
}

} // namespace
