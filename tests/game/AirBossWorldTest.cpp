// The demo scenario's third level, built and stepped headless: its air boss
// comes in through the level script's air boss phase, fades in shaking and
// out of the collision field, shows its circles on the radar, is shot down
// by the player's gun for score and the kill counter, breaks up into its two
// escort fighters, burns out, and the script moves past the fight.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "BossList.h"
#include "DamageRules.h"
#include "DemoLevelWorld.h"
#include "EnemyAircraftList.h"
#include "Game.h"
#include "GameControl.h"
#include "GameLoop.h"
#include "IndicatorTargets.h"
#include "LevelScript.h"
#include "PlayerAircraftList.h"
#include "Radar.h"
#include "RadarKindPoints.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "VideoTimer.h"
#include "World.h"

namespace {

class AirBossWorld : public DemoLevelWorld
{
protected:
    AirBossWorld() : DemoLevelWorld(2, 77) {}
};

TEST_F(AirBossWorld, TheLevelsAirBossArrivesIsShotDownAndBreaksUp)
{
    ASSERT_EQ(world.control.level.airBosses.number, 1u) << "the third level names its air boss";
    // Straight to the air boss phase, as once the skies are cleared.
    world.step.gameLevelMode = LevelAirBossStart;
    Steps(1);
    ASSERT_EQ(world.bossList.numberObjects, 1u);
    EXPECT_EQ(world.step.gameLevelMode, LevelAirBossFight);
    Boss* boss = world.bossList.GetFirstLinkedObject();
    ASSERT_NE(boss, nullptr);
    EXPECT_STREQ(boss->pilotName, "Colonel Varga");
    EXPECT_EQ(boss->arrived, 0) << "it fades in";
    EXPECT_EQ(boss->overlayReady[0], 1) << "the propellers";
    for (uint32_t slot = 0; slot < 3; slot++)
    {
        EXPECT_EQ(boss->mounts.turretStarted[slot], 1) << "its two guns and the tail turret, slot " << slot;
        EXPECT_EQ(boss->mounts.turrets[slot].state, Turret::kActive) << slot;
    }
    EXPECT_FALSE(boss->IsColliding(boss->x, boss->y + 100000)) << "sanity";

    // While arriving, no shot can find it in the field.
    Steps(100);
    EXPECT_EQ(boss->arrived, 0);
    EXPECT_EQ(boss->state, Boss::kAlive);
    EXPECT_EQ(boss->targetable, 0u) << "no missile locks on it yet";
    Steps(320);
    EXPECT_EQ(boss->arrived, 1);
    EXPECT_EQ(boss->targetable, 1u);

    // The item indicator finds it with its pilot's name.
    const char* named = nullptr;
    world.indicatorTargets.visitTargets(world.indicatorTargets.world, 
        kBossTargets,
        [](void* context, const IndicatorTarget& t) { *static_cast<const char**>(context) = t.hasName ? t.name : ""; },
        &named);
    EXPECT_STREQ(named, "Colonel Varga");

    // The radar shows its four circles.
    uint32_t circles = 0;
    radar_kind_points::Visit(WorldRadarSources(world), world, "air bosses",
        [](void* context, const RadarObject& o) { *static_cast<uint32_t*>(context) += o.radius > 0; },
        &circles);
    EXPECT_EQ(circles, 4u);

    // Held ahead of the ship's nose, it takes the gun's fire.
    const uint32_t kills = world.statistics.events[kCombatAirBossDestroyed];
    const uint32_t score = world.control.score;
    saved.Set(world.sources.controls, &HoldTheGun);
    uint32_t aircraftBefore = 0;
    int steps = 0;
    for (; steps < 3000 && boss->state != Boss::kDying && boss->objectActive; ++steps)
    {
        boss->x = ship->x + 170 * std::sin(ship->heading);
        boss->y = ship->y + 170 * std::cos(ship->heading);
        boss->speed = 0;
        boss->nextHeadingModeTime = 1e9;
        aircraftBefore = world.enemyAircraftList.numberObjects;
        Steps(1);
    }
    ASSERT_EQ(boss->state, Boss::kDying) << "the gun brings it down; hit points " << boss->hitPoints;
    EXPECT_LT(steps, 2000) << "well inside 20 s of steady fire";
    EXPECT_EQ(boss->targetable, 0u) << "missiles let go of it";
    std::printf("The air boss fell after %.2f s of fire.\n", steps * 0.01);
    EXPECT_EQ(world.statistics.events[kCombatAirBossDestroyed], kills + 1);
    EXPECT_GE(world.control.score, score + 2000 + 500 * 2) << "base score and two levels' worth";
    EXPECT_EQ(world.enemyAircraftList.numberObjects, aircraftBefore + 2) << "the two escorts break away";

    // It burns for 2.5 s, then the pool is empty and the script goes on.
    Steps(300);
    EXPECT_FALSE(boss->objectActive);
    EXPECT_EQ(world.bossList.numberObjects, 0u);
    Steps(400);
    EXPECT_NE(world.step.gameLevelMode, LevelAirBossFight);
    EXPECT_NE(world.step.gameLevelMode, LevelAirBossCheck);
}

} // namespace
