// The demo's ground units in the whole world: the layer of the second
// level's map starts them with the level, the world step drives them, the radar and
// the level script count them, and the player's guns destroy them for score.
#include <gtest/gtest.h>

#include <cmath>

#include "DamageRules.h"
#include "DemoWorld.h"
#include "Game.h"
#include "GameControl.h"
#include "GameLoop.h"
#include "LevelScript.h"
#include "Radar.h"
#include "GroundUnitLayer.h"
#include "GroundUnitList.h"
#include "MessageList.h"
#include "PlayerAircraftList.h"
#include "RadarKindPoints.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "VideoTimer.h"
#include "World.h"

namespace {

// The ground units the radar shows.
uint32_t OnTheRadar()
{
    static uint32_t seen;
    seen = 0;
    radar_kind_points::Visit(WorldRadarSources(world), world, "ground units",
        [](void*, const RadarObject&) { seen++; }, nullptr);
    return seen;
}

void HoldTheGuns(WorldControls* keyboard, WorldControls*)
{
    keyboard->firePrimary = 1;
}

class GroundUnitWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(demo_world::Load());
        savedSource = world.sources.controls;
        world.sources.controls = &HoldTheGuns;
        savedWorld = world.sources.levelScript;
        InstallLevelScriptWorld(world);
        // The second level: its map has the flak site.
        world.start.worldStartClock = 1000.0;
        world.start.worldRandomSeed = 4242;
        world.control.gameActive = 0;
        ASSERT_TRUE(BeginNewGame(world, 1));
        ASSERT_TRUE(InitializeGameMode(world));
    }
    void TearDown() override
    {
        world.sources.controls = savedSource;
        world.sources.levelScript = savedWorld;
        world.start.worldStartClock = -1.0;
        world.start.worldRandomSeed = -1;
        world.control.gameActive = 0;
    }
    // The demo's flak site, which stands still.
    static GroundUnit* FlakSite()
    {
        for (GroundUnit* u = world.groundUnitList.GetFirstLinkedObject(); u != nullptr; u = world.groundUnitList.GetNextLinkedObject())
            if (u->record.flakFlag == 1)
                return u;
        return nullptr;
    }
    WorldControlsSource savedSource = nullptr;
    LevelScriptWorld savedWorld;
};

TEST_F(GroundUnitWorld, TheSecondLevelsUnitsLiveMoveAndFallToThePlayersGuns)
{
    // The second map's layer placed four units, each started once, and the
    // level start took the layer's override off them.
    EXPECT_EQ(world.layers.groundUnitLayer.placementCount(), 4u);
    EXPECT_EQ(world.groundUnitList.LiveCount(), 4u);
    for (GroundUnit* u = world.groundUnitList.GetFirstLinkedObject(); u != nullptr; u = world.groundUnitList.GetNextLinkedObject())
        EXPECT_EQ(u->awarenessOverride, 0);
    EXPECT_EQ(world.script.billboardGroundUnitsDestroyedShown, 0);
    EXPECT_EQ(OnTheRadar(), 4u);
    ASSERT_NE(world.sources.levelScript.liveGroundTargets, nullptr);
    EXPECT_EQ(world.sources.levelScript.liveGroundTargets(world), 4u);

    // A tank drives its patrol.
    GroundUnit* tank = nullptr;
    for (GroundUnit* u = world.groundUnitList.GetFirstLinkedObject(); u != nullptr && tank == nullptr;
         u = world.groundUnitList.GetNextLinkedObject())
        if (u->motion.pathType == 8)
            tank = u;
    ASSERT_NE(tank, nullptr);
    const double tankX = tank->x, tankY = tank->y;
    for (int i = 0; i < 100; i++)
        UpdateGameObjects(world);
    EXPECT_GT(std::hypot(tank->x - tankX, tank->y - tankY), 10.0);

    // The aircraft flies at the flak site with its guns held.
    GroundUnit* site = FlakSite();
    ASSERT_NE(site, nullptr);
    PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    const uint32_t scoreBefore = world.control.score;
    const uint32_t killsBefore = world.statistics.events[kCombatGroundUnitDestroyed];
    bool destroyed = false;
    for (int i = 0; i < 1500 && !destroyed; i++)
    {
        // Held below the site, nose toward it, so that every volley crosses it.
        aircraft->x = site->x;
        aircraft->y = site->y - 200;
        aircraft->heading = 0;
        aircraft->trackHeading = 0;
        aircraft->supplies.invincible = 1;
        UpdateGameObjects(world);
        destroyed = site->state == GroundUnit::kDestroyed;
    }
    ASSERT_TRUE(destroyed) << "the guns did not destroy the flak site";
    EXPECT_EQ(world.control.score - scoreBefore, KillScore(world, 200, 20));
    EXPECT_EQ(world.statistics.events[kCombatGroundUnitDestroyed], killsBefore + 1);
    EXPECT_EQ(world.groundUnitList.LiveCount(), 3u);
    EXPECT_EQ(world.sources.levelScript.liveGroundTargets(world), 3u) << "a wreck is no target the level counts";
    EXPECT_EQ(OnTheRadar(), 3u) << "nor does the radar show it";
    // The wreck stays in play and is no target any more.
    for (int i = 0; i < 10; i++)
        UpdateGameObjects(world);
    EXPECT_EQ(site->active, 1);
    EXPECT_EQ(site->state, GroundUnit::kDestroyed);
}

TEST_F(GroundUnitWorld, FlakBurstsHurtTheShipInsideThem)
{
    GroundUnit* site = FlakSite();
    ASSERT_NE(site, nullptr);
    PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    ASSERT_NE(aircraft, nullptr);
    world.sources.controls = &NoWorldControls;
    const float shield = aircraft->supplies.shield;
    bool burst = false, hitInBurst = false;
    for (int i = 0; i < 1500; i++)
    {
        // Hovering where the site aims: a ship that does not move is aimed at where it is.
        aircraft->x = site->x + 250;
        aircraft->y = site->y;
        aircraft->speed = 0;
        aircraft->supplies.invincible = 0;
        UpdateGameObjects(world);
        const bool firing = site->attacks.flak.active != 0 && world.timer.clock > site->attacks.flak.startTime;
        burst |= firing;
        if (aircraft->supplies.shield < shield)
        {
            hitInBurst = firing;
            break;
        }
    }
    EXPECT_TRUE(burst);
    EXPECT_LT(aircraft->supplies.shield, shield) << "the flak did not hurt the ship";
    EXPECT_TRUE(hitInBurst) << "the ship was hurt outside a burst";
}

} // namespace
