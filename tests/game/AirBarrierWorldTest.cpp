// The demo scenario's second level, built and stepped headless: the air
// barrier layer of its map starts its barriers, which stand in the collision
// field and on the radar, wake and park their turrets by the player's
// distance, and fall to the player's gun for score and the kill counter.
#include <gtest/gtest.h>

#include <cmath>

#include "AirBarrierLayer.h"
#include "AirBarrierList.h"
#include "DamageRules.h"
#include "DemoLevelWorld.h"
#include "Game.h"
#include "GameControl.h"
#include "GameLoop.h"
#include "LevelScript.h"
#include "PlayerAircraftList.h"
#include "Radar.h"
#include "RadarKindPoints.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "Turret.h"
#include "VideoTimer.h"
#include "WorldDroneSources.h"
#include "World.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class AirBarrierWorld : public DemoLevelWorld
{
protected:
    // Keeps the barrier across the ship's line of fire, its hub `distance` ahead.
    void HoldAcross(AirBarrier& barrier, double distance)
    {
        barrier.record.spinFlag = barrier.record.driftFlag = 0;
        barrier.SetPlacement(ship->x + distance * std::sin(ship->heading),
                             ship->y + distance * std::cos(ship->heading), ship->heading + kPi / 2.0);
    }
};

TEST_F(AirBarrierWorld, TheMapsBarriersStandWakeTheirTurretsAndFallToTheGun)
{
    AirBarrierList& pool = world.airBarrierList;
    ASSERT_EQ(world.layers.airBarrierLayer.Count(), 2u) << "the second map places two picket lines";
    ASSERT_EQ(pool.numberObjects, 2u);
    AirBarrier* target = pool.GetFirstLinkedObject();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->state, AirBarrier::kActive);
    EXPECT_EQ(target->awarenessOverride, 0) << "the level start clears the layer's override";
    EXPECT_EQ(target->turrets.slots[0].alive, 1) << "the picket line carries its light gun";
    EXPECT_GT(target->barrierLength, 0.0);
    Steps(1);
    EXPECT_EQ(target->acquireable, 1u);

    // Every barrier's parts are on the radar: hub, two posts and three beam points.
    uint32_t seen = 0;
    radar_kind_points::Visit(WorldRadarSources(world), world, "air barriers",
        [](void* context, const RadarObject&) { ++*static_cast<uint32_t*>(context); }, &seen);
    EXPECT_EQ(seen, 2u * 6u);

    // Its drone source tells the sound loops where it is and that it lives.
    DroneSourceObject drone;
    ASSERT_TRUE(WorldDroneSources(world).object(&world, soundSourceAirBarrier, target->slotNumber, &drone));
    EXPECT_TRUE(drone.alive);
    EXPECT_EQ(drone.mode, uint32_t(AirBarrier::kActive));
    EXPECT_EQ(drone.x, target->bodyX);
    EXPECT_FALSE(drone.hasDrone) << "the demo kinds carry no drone";

    // Far away the turret is parked; near, it wakes; away again, it parks.
    HoldAcross(*target, 2000);
    Steps(2);
    const Turret& gun = target->turrets.turrets[0];
    EXPECT_EQ(target->turretsAwake, 0);
    EXPECT_EQ(gun.state, Turret::kParked);
    HoldAcross(*target, 120);
    Steps(2);
    EXPECT_EQ(target->turretsAwake, 1);
    EXPECT_EQ(gun.state, Turret::kActive);

    // Across the ship's nose, the barrier takes the gun's fire until it falls.
    const uint32_t kills = world.statistics.events[kCombatAirBarrierDestroyed];
    const uint32_t score = world.control.score;
    saved.Set(world.sources.controls, &HoldTheGun);
    bool destroyed = false;
    for (int i = 0; i < 600 && !destroyed; ++i)
    {
        if (target->IsLive())
            HoldAcross(*target, 120);
        Steps(1);
        destroyed = !target->IsLive();
    }
    EXPECT_TRUE(destroyed) << "the gun brings it down";
    EXPECT_EQ(world.statistics.events[kCombatAirBarrierDestroyed], kills + 1);
    EXPECT_EQ(world.control.score, score + KillScore(world, 150, 25));
    EXPECT_EQ(gun.state, Turret::kDestroyed) << "its only turret goes with the destroying hit";
    Steps(2);
    EXPECT_FALSE(target->objectActive) << "it frees its slot";
    EXPECT_EQ(pool.numberObjects, 1u);
}

TEST_F(AirBarrierWorld, TurretsGoOneByOneAsTheHitPointsFallAndWakeTogether)
{
    AirBarrier* barrier = world.airBarrierList.GetFirstLinkedObject();
    ASSERT_NE(barrier, nullptr);
    // The picket line's record with its light gun in four slots and 100 hit points.
    AirBarrierPropertiesResource record = barrier->record;
    for (uint32_t i = 0; i < 4; i++)
    {
        record.turretFlags[i] = 1;
        record.turretIDs[i] = record.turretIDs[0];
        record.turretIndexes[i] = record.turretIndexes[0];
        record.turretOnBody[i] = 1;
        record.turretX[i] = 10.0f * i;
    }
    record.turretCount = 4;
    record.hitPointsMinimum = record.hitPointsMaximum = 100.0f;
    AirBarrierImages images = barrier->images;
    ASSERT_TRUE(barrier->ReloadAirBarrierProperties(&record, &images));
    barrier->hitPoints = barrier->maximumHitPoints;
    const double m = barrier->maximumHitPoints;
    for (uint32_t i = 0; i < 4; i++)
    {
        EXPECT_EQ(barrier->turrets.slots[i].alive, 1) << i;
        EXPECT_NEAR(barrier->turrets.slots[i].threshold, m * i / 4.0, 1e-9) << i;
    }
    // With the override the turrets wake wherever the player is, all together.
    barrier->awarenessOverride = 1;
    HoldAcross(*barrier, 5000);
    for (uint32_t i = 0; i < 4; i++)
        barrier->turrets.turrets[i].Park();
    barrier->turretsAwake = 0;
    Steps(1);
    EXPECT_EQ(barrier->turretsAwake, 1);
    for (uint32_t i = 0; i < 4; i++)
        EXPECT_EQ(barrier->turrets.turrets[i].state, Turret::kActive) << i;
    barrier->awarenessOverride = 0;
    Steps(1);
    for (uint32_t i = 0; i < 4; i++)
        EXPECT_EQ(barrier->turrets.turrets[i].state, Turret::kParked) << i << " parks in the same step";

    // The last turret goes first; the first only with the destroying hit.
    const struct
    {
        double hitPointsAfter;
        uint32_t destroyed; // slots from 3 down
    } hits[] = {{0.74 * m, 1}, {0.49 * m, 2}, {0.24 * m, 3}, {0.01 * m, 3}};
    for (const auto& h : hits)
    {
        barrier->DamageAirBarrier(barrier->hitPoints - h.hitPointsAfter, barrier->bodyX, barrier->bodyY);
        uint32_t destroyed = 0;
        for (uint32_t i = 0; i < 4; i++)
            destroyed += barrier->turrets.slots[i].destroyed;
        EXPECT_EQ(destroyed, h.destroyed) << h.hitPointsAfter;
        EXPECT_EQ(barrier->turrets.slots[3].destroyed, 1);
    }
    EXPECT_EQ(barrier->turrets.slots[0].destroyed, 0);
    EXPECT_TRUE(barrier->DamageAirBarrier(2.0, barrier->bodyX, barrier->bodyY)) << "below 0";
    EXPECT_EQ(barrier->turrets.slots[0].destroyed, 1);
    EXPECT_EQ(barrier->turrets.turrets[0].state, Turret::kDestroyed);
}

} // namespace
