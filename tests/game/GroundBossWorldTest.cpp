// The demo scenario's third level, built and stepped headless: its ground
// boss comes out through the level script's boss phase, enters the collision
// field, and the player's gun brings it down for score and the kill counter,
// releasing the snake boss its record names; the script then leaves the fight. Its wreck stays until the level ends.
#include <gtest/gtest.h>

#include "SharedWorld.h"
#include "World.h"

#include <cmath>

#include "DamageRules.h"
#include "DemoLevelWorld.h"
#include "Game.h"
#include "GameControl.h"
#include "GameLevel.h"
#include "GameLoop.h"
#include "GoodyEffects.h"
#include "GoodyManager.h"
#include "GroundBossList.h"
#include "GroundBossManager.h"
#include "LevelScript.h"
#include "MegaBall.h"
#include "PlayerAircraftList.h"
#include "SavedGlobals.h"
#include "ScenarioRecords.h"
#include "SnakeBossList.h"
#include "GoodyPowers.h"
#include "VideoTimer.h"

namespace {

class GroundBossWorld : public DemoLevelWorld
{
protected:
    GroundBossWorld() : DemoLevelWorld(2) {}
    void SetUp() override
    {
        saved.Save(world.step.gameLevelMode);
        DemoLevelWorld::SetUp();
    }
};

TEST_F(GroundBossWorld, TheLevelsGroundBossComesOutAndTheGunBringsItDown)
{
    ASSERT_EQ(groundBossManager.ResourceCount(), 1u) << "the demo data holds the crawler fortress";
    ASSERT_EQ(world.control.level.groundBosses.number, 1u) << "the third level names it";
    // Straight to the boss phase, as when the level's enemies are beaten.
    world.step.gameLevelMode = LevelGroundBossStart;
    Steps(1);
    EXPECT_EQ(world.step.gameLevelMode, LevelGroundBossFight);
    ASSERT_EQ(world.groundBossList.FightingCount(), 1u);
    GroundBoss* boss = world.groundBossList.GetFirstLinkedObject();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->arrived, 0u) << "it shakes into place";
    EXPECT_STREQ(boss->name, "Crawler Fortress");
    Steps(450); // past its arrival
    EXPECT_EQ(boss->arrived, 1u);
    EXPECT_EQ(boss->state, GroundBoss::kAlive);
    EXPECT_NE(boss->images.hull, nullptr);
    EXPECT_EQ(boss->properties.turretCount, 2u) << "both turret kinds resolved";
    for (uint32_t i = 0; i < 2; i++)
    {
        EXPECT_EQ(boss->turret[i].present, 1u);
        EXPECT_NE(boss->mounts.turrets[i].active, 0);
    }

    // Put it ahead of the ship's nose and hold the gun.
    const uint32_t kills = world.statistics.events[kCombatGroundBossDestroyed];
    const uint32_t score = world.control.score;
    saved.Set(world.sources.controls, &HoldTheGun);
    bool destroyed = false;
    for (int i = 0; i < 3000 && !destroyed; ++i)
    {
        if (boss->state == GroundBoss::kAlive || boss->state == GroundBoss::kHit)
        {
            boss->startX = ship->x + 140 * std::sin(ship->heading);
            boss->startY = ship->y + 140 * std::cos(ship->heading);
            boss->motion.pathSize = 1; // a small circle: it stays where it is put
        }
        Steps(1);
        destroyed = boss->state == GroundBoss::kDying || boss->state == GroundBoss::kDestroyed;
    }
    ASSERT_TRUE(destroyed) << "the gun brings it down; hit points left " << boss->hitPoints;
    EXPECT_EQ(world.statistics.events[kCombatGroundBossDestroyed], kills + 1);
    EXPECT_GT(world.control.score, score);
    Steps(300); // its dying phase
    EXPECT_EQ(boss->state, GroundBoss::kDestroyed);
    EXPECT_EQ(boss->mounts.turrets[0].state, Turret::kDestroyed) << "the first turret falls with the boss";
    EXPECT_TRUE(boss->objectActive) << "the wreck stays";
    EXPECT_EQ(world.groundBossList.FightingCount(), 0u);
    // Its wreck let the Marsh Serpent loose, still shaking into place (4 s).
    ASSERT_EQ(world.snakeBossList.FightingCount(), 1u);
    EXPECT_EQ(world.snakeBossList.GetFirstLinkedObject()->arrived, 0u);
    Steps(10);
    EXPECT_NE(world.step.gameLevelMode, LevelGroundBossFight) << "the script leaves the fight";
}

// A mega ball opened beside the boss: a beam takes it by a circle in range,
// follows the boss's own position and strikes it; its wreck draws no beam.
TEST_F(GroundBossWorld, AMegaBallBeamStrikesTheBossAndPassesItsWreckBy)
{
    world.step.gameLevelMode = LevelGroundBossStart;
    Steps(1);
    GroundBoss* boss = world.groundBossList.GetFirstLinkedObject();
    ASSERT_NE(boss, nullptr);
    Steps(450); // past its arrival
    ASSERT_TRUE(boss->Hittable());
    SetEnemyFamiliesFrozen(world, 1);
    ship->x = boss->x + 200;
    ship->y = boss->y;
    const uint32_t index = goodyManager.CreateNewDefaultGoody(MString("mega ball"));
    GoodyPropertiesResource* goody = goodyManager.GetGoodyRecord(index);
    ASSERT_NE(goody, nullptr);
    goody->megaBallFlag = 1;
    goody->megaBallTime = 3.0f;
    goody->megaBallRadius = 300.0f;
    goody->megaBallDamage = boss->hitPoints / 2 + 1; // two strikes bring it down
    ApplyGoody(world, index);
    ASSERT_EQ(world.specials.goodyMegaBallActive, 1);
    // A beam on its way when the boss falls turns back within a step; from
    // then on no beam reaches for the wreck.
    int strikes = 0, beamsAtTheWreck = 0, stepsDown = 0;
    bool followed = false;
    while (world.specials.goodyMegaBallActive == 1)
    {
        const double hitPoints = boss->hitPoints;
        stepsDown = boss->Hittable() ? 0 : stepsDown + 1;
        UpdateGameObjects(world);
        strikes += boss->hitPoints < hitPoints ? 1 : 0;
        for (uint32_t b = 0; b < kMegaBallBeams; ++b)
            if (world.megaBall.goodyMegaBallBeamActive[b] == 1 &&
                world.megaBall.goodyMegaBallEnemyType[b] == kMegaBallGroundBoss)
            {
                followed = followed || world.megaBall.goodyMegaBallTargetX[b] == &boss->x;
                beamsAtTheWreck += stepsDown > 1 && world.megaBall.goodyMegaBallPhase[b] == kMegaBallReaching ? 1 : 0;
            }
    }
    SetEnemyFamiliesFrozen(world, 0);
    EXPECT_EQ(strikes, 2);
    EXPECT_TRUE(followed);
    EXPECT_FALSE(boss->Hittable()) << "the beams brought it down";
    EXPECT_EQ(beamsAtTheWreck, 0);
}

} // namespace
