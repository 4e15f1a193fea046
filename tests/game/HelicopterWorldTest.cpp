// The demo scenario's second level, built and stepped headless: its
// helicopters arrive through the level script, fly registered in the
// collision field and on the radar, and the player's gun shoots them down
// for score and the kill counter.
#include <gtest/gtest.h>

#include <cmath>

#include "DamageRules.h"
#include "DemoLevelWorld.h"
#include "EnemyAircraftList.h"
#include "EnemyHelicopterList.h"
#include "EnemyHelicopterManager.h"
#include "Game.h"
#include "GameControl.h"
#include "GameLoop.h"
#include "LevelScript.h"
#include "PlayerAircraftList.h"
#include "Radar.h"
#include "RadarKindPoints.h"
#include "SavedGlobals.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "VideoTimer.h"
#include "World.h"

namespace {

class HelicopterWorld : public DemoLevelWorld
{
};

TEST_F(HelicopterWorld, TheLevelsHelicoptersArriveFlyAndAreShotDownByTheGun)
{
    EnemyHelicopterList& pool = world.enemyHelicopterList;
    for (int i = 0; i < 1500 && pool.numberObjects == 0; ++i)
        Steps(1);
    ASSERT_GE(pool.numberObjects, 3u) << "two scouts and at least one gunship arrive; level " << world.control.levelIndex
                                      << " aircraft " << world.enemyAircraftList.numberObjects << " kinds "
                                      << enemyHelicopterManager.ResourceCount() << " pool " << pool.initialized;
    Steps(300); // past their arrival
    EnemyHelicopter* target = pool.GetFirstLinkedObject();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->mode, EnemyHelicopter::kHelicopterFlying);
    EXPECT_EQ(target->arrived, 1u);
    EXPECT_EQ(target->targetable, 1u);
    EXPECT_EQ(target->rotor.drawn, 1u) << "the demo kinds spin their rotors";

    // The radar counts the helicopters among its blips.
    uint32_t seen = 0;
    radar_kind_points::Visit(WorldRadarSources(world), world, "helicopters",
        [](void* context, const RadarObject&) { ++*static_cast<uint32_t*>(context); }, &seen);
    EXPECT_EQ(seen, pool.numberObjects);

    // Held in front of the ship's nose, the helicopter takes the gun's fire.
    const uint32_t kills = world.statistics.events[kCombatHelicopterDestroyed];
    const uint32_t score = world.control.score;
    saved.Set(world.sources.controls, &HoldTheGun);
    bool destroyed = false;
    for (int i = 0; i < 600 && !destroyed; ++i)
    {
        if (target->mode == EnemyHelicopter::kHelicopterFlying)
        {
            target->x = ship->x + 70 * std::sin(ship->heading);
            target->y = ship->y + 70 * std::cos(ship->heading);
            target->speed = 0;
            target->maneuver = EnemyHelicopter::kManeuverCruise;
            target->turnRate = 0;
            target->nextDecisionTime = 1e9;
        }
        Steps(1);
        destroyed = target->mode != EnemyHelicopter::kHelicopterFlying;
    }
    EXPECT_TRUE(destroyed) << "the gun brings it down";
    EXPECT_EQ(world.statistics.events[kCombatHelicopterDestroyed], kills + 1);
    EXPECT_GT(world.control.score, score);
    Steps(400);
    EXPECT_FALSE(target->objectActive) << "it burns out and frees its slot";
}

} // namespace
