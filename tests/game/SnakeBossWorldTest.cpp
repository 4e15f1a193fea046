// The demo scenario's second level, built and stepped headless at its snake
// boss phase: the level script starts the Marsh Serpent, which shakes into
// place, then swims registered in the collision field and on the radar; the
// player's gun wears its whole body down, it dies, and the script moves on.
#include <gtest/gtest.h>

#include <cmath>

#include "CollisionDetection.h"
#include "Collisions.h"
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
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "SnakeBossList.h"
#include "SnakeBossManager.h"
#include "World.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class SnakeBossWorld : public DemoLevelWorld
{
protected:
    // A world whose draws with the demo data bring the serpent's head across
    // the ship's path when it is held there.
    SnakeBossWorld() : DemoLevelWorld(1, 1) {}
    // The level's serpent started with the demo's armoured arm on its head.
    SnakeBoss* ArmedSerpent()
    {
        world.step.gameLevelMode = LevelSnakeBossStart;
        Steps(1);
        SnakeBoss* boss = world.snakeBossList.GetFirstLinkedObject();
        if (boss == nullptr)
            return nullptr;
        SnakeBossPropertiesResource armed = boss->properties;
        armed.headTentacles.used[0] = 1;
        armed.headTentacles.id[0] = 1000; // the armoured arm
        armed.headTentacles.count = 1;
        armed.headTentacles.angle[0] = 90;
        if (!boss->ReloadSnakeBossProperties(&armed, snakeBossManager.GetSnakeBossImages(boss->resourceIndex)))
            return nullptr;
        boss->Activate();
        return boss;
    }
    static bool Registered(const SnakeBoss& boss)
    {
        const Collisions& field = world.field;
        const CollisionSector& sector = field.Sector(field.SectorOf(boss.body.boundingCentreX, field.fieldMinX),
                                                     field.SectorOf(boss.body.boundingCentreY, field.fieldMinY));
        bool entered = false;
        for (const CollisionEntry* e = sector.count != 0 ? sector.firstEntry : nullptr; e != nullptr; e = e->link)
            entered |= e->family == kCollisionSnakeBoss && e->index == boss.poolIndex;
        return entered;
    }
};

TEST_F(SnakeBossWorld, TheLevelsSnakeBossArrivesSwimsAndFallsToTheGun)
{
    ASSERT_EQ(snakeBossManager.ResourceCount(), 1u) << "the demo's Marsh Serpent";
    SnakeBossList& pool = world.snakeBossList;
    world.step.gameLevelMode = LevelSnakeBossStart;
    Steps(1);
    ASSERT_EQ(world.step.gameLevelMode, LevelSnakeBossFight) << "the level has its snake boss";
    ASSERT_EQ(pool.numberObjects, 1u);
    SnakeBoss* boss = pool.GetFirstLinkedObject();
    ASSERT_NE(boss, nullptr);
    EXPECT_STREQ(boss->displayName, "Marsh Serpent");
    EXPECT_EQ(boss->armament.headTurretSlots.active[0], 1u) << "its head carries a light gun turret";
    EXPECT_EQ(boss->armament.headTurrets[0].state, Turret::kActive);
    EXPECT_EQ(boss->arrived, 0u) << "it shakes into place";
    Steps(1);
    EXPECT_FALSE(Registered(*boss)) << "not hit while arriving";
    Steps(450);
    EXPECT_EQ(boss->arrived, 1u);
    EXPECT_TRUE(Registered(*boss));
    EXPECT_EQ(boss->state, SnakeBoss::kAlive);
    const double dx = boss->body.headCentreX - ship->x, dy = boss->body.headCentreY - ship->y;
    if (dx * dx + dy * dy > boss->armament.awarenessDistanceSquared)
    {
        EXPECT_EQ(boss->armament.headTurretsAwake, 0u) << "far from the player its turret sleeps";
    }

    // The radar shows the head, the six body units and the tail.
    uint32_t seen = 0;
    radar_kind_points::Visit(WorldRadarSources(world), world, "snake bosses",
        [](void* context, const RadarObject&) { ++*static_cast<uint32_t*>(context); }, &seen);
    EXPECT_EQ(seen, 8u);

    // Held across the ship's nose, the serpent takes the gun's fire.
    const uint32_t kills = world.statistics.events[kCombatSnakeBossDestroyed];
    const uint32_t score = world.control.score;
    saved.Set(world.sources.controls, &HoldTheGun);
    bool destroyed = false, turretWoke = false;
    for (int i = 0; i < 3000 && !destroyed; ++i)
    {
        turretWoke |= boss->armament.headTurretsAwake == 1 && boss->armament.headTurrets[0].state == Turret::kActive;
        if (boss->state == SnakeBoss::kAlive || boss->state == SnakeBoss::kDamaged)
        {
            boss->motion.speed = 0;
            boss->motion.headingMode = SnakeBoss::kStraight;
            boss->motion.nextHeadingModeTime = 1e9;
            boss->motion.heading = boss->motion.targetHeading = std::fmod(ship->heading + kPi / 2, 2 * kPi);
            boss->body.frontX = ship->x + 110 * std::sin(ship->heading) + 60 * std::sin(boss->motion.heading);
            boss->body.frontY = ship->y + 110 * std::cos(ship->heading) + 60 * std::cos(boss->motion.heading);
        }
        Steps(1);
        destroyed = boss->state != SnakeBoss::kAlive && boss->state != SnakeBoss::kDamaged;
    }
    ASSERT_TRUE(destroyed) << "the gun brings it down; hit points left " << boss->hitPoints;
    EXPECT_TRUE(turretWoke) << "near the player the head's turret wakes";
    EXPECT_EQ(boss->armament.headTurrets[0].state, Turret::kDestroyed) << "the turret falls with the head";
    EXPECT_EQ(world.statistics.events[kCombatSnakeBossDestroyed], kills + 1);
    EXPECT_GT(world.control.score, score);
    EXPECT_EQ(world.step.gameLevelMode, LevelSnakeBossFight) << "the fight lasts while it dies";
    Steps(400);
    EXPECT_FALSE(boss->objectActive) << "it burns out and frees its slot";
    EXPECT_EQ(pool.numberObjects, 0u);
    EXPECT_NE(world.step.gameLevelMode, LevelSnakeBossFight) << "the script goes on";
}

// A serpent with the demo's armoured arm on its head: the live arm shields
// the body from the gun, the gun tears the arm down, and then the body takes
// the hits.
TEST_F(SnakeBossWorld, ALiveTentacleShieldsTheBodyUntilItIsShotDown)
{
    SnakeBoss* boss = ArmedSerpent();
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(boss->armament.headTentacleSlots.active[0], 1u) << "the arm starts on the head";
    EXPECT_EQ(boss->armament.headTentacleSlots.indestructible[0], 0u) << "it has hit points of its own";
    EXPECT_EQ(boss->armament.headTentacles[0].collisionIdentifier, 0x3000u | (boss->poolIndex << 4));
    Steps(450); // arrived
    EXPECT_EQ(boss->armament.tentacleShield, 1u);
    const float whole = boss->hitPoints;
    EXPECT_FALSE(boss->DamageSnakeBoss(1, boss->body.headCentreX, boss->body.headCentreY));
    EXPECT_FLOAT_EQ(boss->hitPoints, whole) << "the body is shielded";
    EXPECT_TRUE(boss->IsTargetActive(boss->firstHeadTentacleTarget)) << "the arm is a target";
    EXPECT_EQ(boss->GetXPointer(boss->firstHeadTentacleTarget), &boss->armament.headTentacles[0].tipX);

    // The gun's fire at the arm's circles brings it down.
    saved.Set(world.sources.controls, &HoldTheGun);
    Tentacle& arm = boss->armament.headTentacles[0];
    ASSERT_GT(arm.hitPoints, 0.0f);
    int steps = 0;
    for (; steps < 3000 && arm.active != 0; ++steps)
    {
        boss->motion.speed = 0;
        boss->motion.headingMode = SnakeBoss::kStraight;
        boss->motion.nextHeadingModeTime = 1e9;
        // The arm's middle held 110 units ahead of the ship's nose.
        const double mx = arm.boxCentreX - boss->body.frontX, my = arm.boxCentreY - boss->body.frontY;
        boss->body.frontX = ship->x + 110 * std::sin(ship->heading) - mx;
        boss->body.frontY = ship->y + 110 * std::cos(ship->heading) - my;
        Steps(1);
    }
    EXPECT_EQ(arm.active, 0) << "the arm is shot down";
    EXPECT_GT(steps, 10) << "by a burst of the gun, not at once";
    Steps(2);
    EXPECT_EQ(boss->armament.headTentacleSlots.destroyed[0], 1u);
    EXPECT_EQ(boss->armament.tentacleShield, 0u) << "nothing shields the body any more";
    EXPECT_FALSE(boss->IsTargetActive(boss->firstHeadTentacleTarget));
    boss->DamageSnakeBoss(1, boss->body.headCentreX, boss->body.headCentreY);
    EXPECT_LT(boss->hitPoints, whole);
}

// Flying into the serpent hurts the ship, not the serpent: the contact
// damage graded on the circle struck, a sideways throw off the part, and
// no second ram within half a second.
TEST_F(SnakeBossWorld, RammingTheSerpentCostsTheShipItsContactDamageAndThrowsItAside)
{
    world.step.gameLevelMode = LevelSnakeBossStart;
    Steps(1);
    SnakeBoss* boss = world.snakeBossList.GetFirstLinkedObject();
    ASSERT_NE(boss, nullptr);
    Steps(450);
    ASSERT_EQ(boss->arrived, 1u);
    saved.Set(world.hitTimers.nextSnakeBossHitTime, 0.0);
    const float hitPoints = boss->hitPoints;
    float shield = ship->supplies.shield;
    // The serpent held across the ship's path, its head on the ship.
    auto hold = [&] {
        boss->motion.speed = 0;
        boss->motion.headingMode = SnakeBoss::kStraight;
        boss->motion.nextHeadingModeTime = 1e9;
        boss->motion.heading = boss->motion.targetHeading = std::fmod(ship->heading + kPi / 2, 2 * kPi);
        boss->body.frontX = ship->x + boss->body.headFrontToCentre * std::sin(boss->motion.heading);
        boss->body.frontY = ship->y + boss->body.headFrontToCentre * std::cos(boss->motion.heading);
        ship->supplies.invincible = 0;
        ship->flight.pushActive = 0;
    };
    for (int step = 0; step < 200 && world.hitTimers.nextSnakeBossHitTime == 0.0; ++step)
    {
        shield = ship->supplies.shield;
        hold();
        Steps(1);
    }
    ASSERT_GT(world.hitTimers.nextSnakeBossHitTime, 0.0) << "the ship rams the serpent";
    EXPECT_LT(ship->supplies.shield, shield);
    EXPECT_GE(ship->supplies.shield, shield - SnakeBoss::kContactDamage - 1e-4f) << "at most the full contact damage";
    EXPECT_EQ(ship->flight.pushActive, 1u) << "thrown off the part";
    EXPECT_FLOAT_EQ(boss->hitPoints, hitPoints) << "ramming hurts only the ship";
    const double rammedAt = world.hitTimers.nextSnakeBossHitTime;
    for (int i = 0; i < 40; ++i)
    {
        hold();
        Steps(1);
    }
    EXPECT_EQ(world.hitTimers.nextSnakeBossHitTime, rammedAt) << "no second ram within half a second";
}

// The serpent's armoured arm lashing the ship: the strike costs the ship at
// most the arm's strike damage and throws it off, once per half second; an
// arm whose record keeps it off the ship never strikes.
TEST_F(SnakeBossWorld, AnArmThatMayStrikeTheShipHurtsItAndThrowsItOff)
{
    SnakeBoss* boss = ArmedSerpent();
    ASSERT_NE(boss, nullptr);
    Steps(450); // arrived
    Tentacle& arm = boss->armament.headTentacles[0];
    ASSERT_EQ(arm.active, 1);
    ASSERT_EQ(arm.shipCollides, 1u) << "the demo's arm may strike the ship";
    const float armHitPoints = arm.hitPoints;
    // The serpent stands still with the arm's middle on the ship; its head
    // stays well away so only the arm can meet the ship.
    auto hold = [&] {
        boss->motion.speed = 0;
        boss->motion.headingMode = SnakeBoss::kStraight;
        boss->motion.nextHeadingModeTime = 1e9;
        const double mx = arm.GetCollisionCircleX(arm.SegmentCount() / 2) - boss->body.frontX;
        const double my = arm.GetCollisionCircleY(arm.SegmentCount() / 2) - boss->body.frontY;
        boss->body.frontX = ship->x - mx;
        boss->body.frontY = ship->y - my;
        ship->supplies.invincible = 0;
        ship->flight.pushActive = 0;
    };
    for (const uint32_t strikes : {0u, 1u})
    {
        SCOPED_TRACE(strikes == 1 ? "may strike" : "kept off the ship");
        arm.shipCollides = strikes;
        saved.Set(world.hitTimers.nextTentacleHitTime, 0.0);
        saved.Set(world.hitTimers.nextSnakeBossHitTime, 1e9); // the body's own ram is not looked at here
        float shield = ship->supplies.shield;
        for (int step = 0; step < 200 && world.hitTimers.nextTentacleHitTime == 0.0; ++step)
        {
            ship->supplies.shield = ship->supplies.maxShield;
            shield = ship->supplies.shield;
            hold();
            Steps(1);
        }
        if (strikes == 0)
        {
            EXPECT_EQ(world.hitTimers.nextTentacleHitTime, 0.0) << "no strike";
            continue;
        }
        ASSERT_GT(world.hitTimers.nextTentacleHitTime, 0.0) << "the arm strikes the ship";
        EXPECT_LT(ship->supplies.shield, shield);
        EXPECT_GE(ship->supplies.shield, shield - Tentacle::kStrikeDamage - 1e-4f) << "at most the strike damage";
        EXPECT_EQ(ship->flight.pushActive, 1u) << "thrown off the arm";
        EXPECT_FLOAT_EQ(arm.hitPoints, armHitPoints) << "a strike hurts only the ship";
        const double struckAt = world.hitTimers.nextTentacleHitTime;
        for (int i = 0; i < 40; ++i)
        {
            hold();
            Steps(1);
        }
        EXPECT_EQ(world.hitTimers.nextTentacleHitTime, struckAt) << "no second strike within half a second";
    }
}

} // namespace
