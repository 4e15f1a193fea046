// The demo scenario's second level, built and stepped headless: its rogue
// starts where the map's boss layer places it, fades in, flies registered in
// the collision field and on the radar, and the player's gun shoots it down
// for score and the boss counter; its pilot bails out and the slot is free
// once the canopy has come down.
#include <gtest/gtest.h>

#include <cmath>

#include "BossLayer.h"
#include "DamageRules.h"
#include "DemoLevelWorld.h"
#include "EnemyRogueList.h"
#include "EnemyRogueManager.h"
#include "Game.h"
#include "GameControl.h"
#include "GameLoop.h"
#include "LevelScript.h"
#include "PlayerAircraftList.h"
#include "Radar.h"
#include "RadarKindPoints.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "VideoTimer.h"
#include "World.h"

namespace {

class RogueWorld : public DemoLevelWorld
{
};

TEST_F(RogueWorld, TheLevelsRogueStartsAtItsPlacementAndIsShotDownByTheGun)
{
    // The level's rogue, as the level script starts it at the rogue phase.
    const GameLevel& level = world.control.level;
    ASSERT_EQ(level.rogues.number, 1u);
    const uint32_t kind = level.rogues.bosses[0].resourceIndex;
    double x = 0, y = 0;
    ASSERT_TRUE(world.sources.levelScript.bossPlacement(world, BossLayer::kRogue, 0, &x, &y));
    EXPECT_EQ(x, 1088.0);
    EXPECT_EQ(y, 2900.0);
    const char* name = nullptr;
    ASSERT_TRUE(world.sources.levelScript.startRogue(world, kind, x, y, 0.0, false, &name));
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "Red Kestrel");
    ASSERT_EQ(world.sources.levelScript.liveRogues(world), 1u);
    EnemyRogue* rogue = world.enemyRogueList.GetFirstLinkedObject();
    ASSERT_NE(rogue, nullptr);
    EXPECT_EQ(rogue->arrived, 0u) << "it fades in";
    Steps(250);
    EXPECT_EQ(rogue->arrived, 1u);
    EXPECT_EQ(rogue->mode, EnemyRogue::kRogueFlying);

    uint32_t seen = 0;
    radar_kind_points::Visit(WorldRadarSources(world), world, "rogues",
        [](void* context, const RadarObject&) { ++*static_cast<uint32_t*>(context); }, &seen);
    EXPECT_EQ(seen, 1u);

    // Held in front of the ship's nose, the rogue takes the gun's fire.
    const uint32_t kills = world.statistics.events[kCombatRogueDestroyed];
    const uint32_t score = world.control.score;
    saved.Set(world.sources.controls, &HoldTheGun);
    bool destroyed = false;
    for (int i = 0; i < 600 && !destroyed; ++i)
    {
        if (rogue->mode == EnemyRogue::kRogueFlying)
        {
            rogue->x = ship->x + 70 * std::sin(ship->heading);
            rogue->y = ship->y + 70 * std::cos(ship->heading);
            rogue->speed = 0;
            rogue->maneuver = EnemyRogue::kManeuverCruise;
            rogue->turnRate = 0;
            rogue->nextDecisionTime = 1e9;
        }
        Steps(1);
        destroyed = rogue->mode != EnemyRogue::kRogueFlying;
    }
    ASSERT_TRUE(destroyed) << "the gun brings it down";
    EXPECT_EQ(world.statistics.events[kCombatRogueDestroyed], kills + 1);
    EXPECT_GE(world.control.score, score + 1000) << "its destruction score";
    EXPECT_EQ(rogue->parachute.active, 1u) << "its pilot bails out";
    saved.Set(world.sources.controls, &NoWorldControls);
    for (int i = 0; i < 2000 && rogue->objectActive; ++i)
        Steps(1);
    EXPECT_EQ(rogue->parachute.active, 0u) << "the canopy comes down";
    EXPECT_FALSE(rogue->objectActive) << "and the slot is free";
    EXPECT_EQ(world.sources.levelScript.liveRogues(world), 0u);
}

} // namespace
