// The demo scenario's third level, built and stepped headless: its ground
// boss comes out through the level script's boss phase, enters the collision
// field, and the player's gun brings it down for score and the kill counter,
// releasing the snake boss its record names; the script then leaves the fight. Its wreck stays until the level ends.
#include <gtest/gtest.h>

#include "BeamTargetKind.h"
#include "SharedWorld.h"
#include "World.h"

#include <cmath>
#include <utility>
#include <vector>

#include "DamageRules.h"
#include "GoodyList.h"
#include "GroundUnitList.h"
#include "CollisionDetection.h"
#include "Collisions.h"
#include "DemoLevelWorld.h"
#include "DemoWorld.h"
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
#include "Projectile.h"
#include "ProjectileTargeting.h"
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
                BeamTargetKind(world, b) == "ground bosses")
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

// A player's missile with only the ground boss in its narrow cone locks on
// the boss's centre, whether a turret or a collision circle of the boss
// brought it in; a boss still arriving, one with neither in the cone and a
// dying one draw no missile.
TEST_F(GroundBossWorld, APlayersMissileLocksOnTheGroundBossByATurretOrACircle)
{
    constexpr double kPi = 3.14159265358979323846;
    world.step.gameLevelMode = LevelGroundBossStart;
    Steps(1);
    GroundBoss* boss = world.groundBossList.GetFirstLinkedObject();
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(boss->arrived, 0u);
    // A fresh missile, fired where no step moves it, 150 units out from the
    // boss's centre beyond (px, py), heading straight at the point: nothing
    // else lies in its cone.
    Projectile* missile = nullptr;
    auto aimAt = [&](double px, double py) {
        if (missile != nullptr)
            missile->active = 0;
        missile = demo_world::BareShot();
        if (missile == nullptr)
            return false;
        missile->projectileType = ProjectilePropertiesResource::kMissile;
        missile->owner = Projectile::kProjectileOwnerPlayer;
        missile->state = Projectile::kProjectileFlying;
        missile->missile.acquisitionRangeSquared = 151.0 * 151.0;
        missile->missile.acquisitionHalfAngle = 0.05;
        double dx = px - boss->x, dy = py - boss->y;
        const double length = std::hypot(dx, dy);
        dx = length > 1.0 ? dx / length : 0.0;
        dy = length > 1.0 ? dy / length : 1.0;
        missile->positionX = px + 150.0 * dx;
        missile->positionY = py + 150.0 * dy;
        missile->heading = std::fmod(kPi / 2.0 - std::atan2(-dy, -dx) + 2.0 * kPi, 2.0 * kPi);
        missile->missile.hasTarget = 0;
        missile->missile.targetAlive = missile->missile.targetAcquireable = nullptr;
        missile->missile.targetXSource = missile->missile.targetYSource = nullptr;
        UpdateProjectileTargetting(world);
        return missile->missile.hasTarget != 0;
    };
    auto lockedOnTheBoss = [&] {
        return missile->missile.hasTarget != 0 && missile->missile.targetXSource == &boss->x &&
               missile->missile.targetYSource == &boss->y && missile->missile.targetAlive == &boss->targetable &&
               missile->missile.targetAcquireable == &boss->targetable;
    };
    ASSERT_EQ(boss->turret[0].present, 1u);
    const double turretX = boss->mounts.turrets[0].x, turretY = boss->mounts.turrets[0].y;
    EXPECT_FALSE(aimAt(turretX, turretY)) << "still arriving";
    ASSERT_NE(missile, nullptr);
    missile->active = 0;
    missile = nullptr;

    Steps(450); // past its arrival
    ASSERT_TRUE(boss->Hittable());
    ASSERT_EQ(boss->targetable, 1u);
    // The boss's points where they stand now; it is not stepped below.
    const double tx = boss->mounts.turrets[0].x, ty = boss->mounts.turrets[0].y;
    ASSERT_NE(boss->mounts.turrets[0].active, 0);
    uint32_t circle = 0;
    double cx = 0.0, cy = 0.0, farthest = -1.0;
    for (uint32_t k = 0; k < GroundBossLayout::kCircles; k++)
    {
        double x = 0.0, y = 0.0;
        if (boss->GetCollisionCircleInformation(k, &x, &y, nullptr) && std::hypot(x - boss->x, y - boss->y) > farthest)
        {
            farthest = std::hypot(x - boss->x, y - boss->y);
            circle = k;
            cx = x;
            cy = y;
        }
    }
    ASSERT_GE(farthest, 0.0) << "the boss has a collision circle";
    const GroundBossPropertiesResource record = boss->properties;
    struct Case
    {
        const char* name;
        bool circles, turrets;
        double x, y;
        bool locked;
    } cases[] = {
        {"its turret, its circles off", false, true, tx, ty, true},
        {"its farthest circle, its turrets recorded destroyed", true, false, cx, cy, true},
        {"where its turret stands, neither counting", false, false, tx, ty, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        boss->properties.circleCount = c.circles ? record.circleCount : 0;
        for (uint32_t i = 0; i < GroundBossMounts::kSlots; i++)
            boss->turret[i].destroyed = c.turrets ? 0 : 1;
        if (c.circles)
        {
            ASSERT_TRUE(boss->GetCollisionCircleInformation(circle, nullptr, nullptr, nullptr));
        }
        EXPECT_EQ(aimAt(c.x, c.y), c.locked);
        if (c.locked)
        {
            EXPECT_TRUE(lockedOnTheBoss());
            EXPECT_DOUBLE_EQ(missile->missile.lockRingRadius, 0.7 * boss->boundingRadius);
        }
        boss->properties = record;
        for (uint32_t i = 0; i < GroundBossMounts::kSlots; i++)
            boss->turret[i].destroyed = 0;
    }
    // A dying boss can no longer be hit: it draws no missile, and one locked
    // on it lets go.
    ASSERT_TRUE(aimAt(tx, ty));
    boss->PreDestroy();
    EXPECT_EQ(*missile->missile.targetAcquireable, 0u);
    EXPECT_FALSE(aimAt(tx, ty));
    if (missile != nullptr)
        missile->active = 0;
}

// A bomb of the player's over a ground unit and the ground boss strikes them
// in the order they entered the collision field: there, each dies to it and
// drops its goody at once, so the goodies come out in that order. A bomb
// that strikes the boss marks its hit as on a unit: no crater or splash.
TEST_F(GroundBossWorld, APlayersBombStrikesWhatLiesUnderItInTheOrderItWasEntered)
{
    world.step.gameLevelMode = LevelGroundBossStart;
    Steps(1);
    Steps(450); // the level's boss past its arrival; it stays out of the way
    struct Case
    {
        const char* name;
        bool unit, unitFirst;
    } cases[] = {
        {"the unit entered first", true, true},
        {"the boss entered first", true, false},
        {"the boss alone", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GroundBoss* boss = nullptr;
        ASSERT_TRUE(world.groundBossList.StartGroundBoss(0, ship->x + 600, ship->y, 0.0, 0.0, 0.0, &boss));
        ASSERT_NE(boss, nullptr);
        boss->Update(); // placed, and no longer sheltered by its tentacles
        ASSERT_TRUE(boss->Hittable());
        ASSERT_EQ(boss->shielded, 0u);
        GroundBossPropertiesResource& b = boss->properties;
        b.finalExplosion.used = 0; // no dying sequence: destroyed at once
        b.goodiesEnabled = 1;
        for (uint32_t i = 0; i < 4; i++)
            b.goodyUsed[i] = i == 0 ? 1 : 0;
        b.goodyIndex[0] = 0;
        b.goodyCountMin[0] = b.goodyCountMax[0] = 1;
        boss->hitPoints = 1;
        // The bomb falls on one of the boss's circles, straight down its
        // line of flight.
        double px = 0.0, py = 0.0;
        uint32_t k = 0;
        while (k < GroundBossLayout::kCircles && !boss->GetCollisionCircleInformation(k, &px, &py, nullptr))
            k++;
        ASSERT_LT(k, GroundBossLayout::kCircles);
        GroundUnit* unit = nullptr;
        if (c.unit)
        {
            ASSERT_TRUE(world.groundUnitList.StartGroundUnit(0, px, py, 0.0, 0.0, 0.0, 0.0, &unit));
            ASSERT_NE(unit, nullptr);
            ASSERT_TRUE(unit->IsLive());
            ASSERT_TRUE(unit->IsColliding(px, py, 0.0));
            GroundUnitPropertiesResource& u = unit->record;
            u.goodyDropFlag = 1;
            for (uint32_t i = 0; i < 4; i++)
                u.goodyFlag[i] = i == 0 ? 1 : 0;
            u.goodyIndex[0] = 0;
            u.goodyMinimum[0] = u.goodyMaximum[0] = 1;
            unit->hitPoints = 1;
        }
        world.goodies.Clear();
        world.field.ClearSectors();
        auto enterUnit = [&] {
            world.field.AddLargeUnit(unit->x, unit->y, unit->collisionRadius, static_cast<uint16_t>(unit->slotNumber),
                                     kCollisionGroundUnit);
        };
        if (c.unit && c.unitFirst)
            enterUnit();
        world.field.AddLargeUnit(boss->x, boss->y, boss->boundingRadius, static_cast<uint16_t>(boss->slotNumber),
                                 kCollisionGroundBoss);
        if (c.unit && !c.unitFirst)
            enterUnit();
        Projectile* bomb = demo_world::BareShot();
        ASSERT_NE(bomb, nullptr);
        bomb->projectileType = ProjectilePropertiesResource::kBomb;
        bomb->owner = Projectile::kProjectileOwnerPlayer;
        bomb->state = Projectile::kProjectileFlying;
        bomb->positionX = px;
        bomb->positionY = py;
        bomb->velocityX = boss->x - px;
        bomb->velocityY = boss->y - py;
        if (bomb->velocityX == 0.0 && bomb->velocityY == 0.0)
            bomb->velocityY = 1.0;
        bomb->damage = 1000;
        bomb->charge = 1;
        bomb->bomb.hitUnit = 0;
        CollisionDetectionShipProjectiles(world);
        EXPECT_EQ(boss->state, GroundBoss::kDestroyed);
        EXPECT_EQ(bomb->bomb.hitUnit, 1);
        std::vector<std::pair<double, double>> dropped;
        for (const GoodyList::Slot* g = world.goodies.firstObject; g != nullptr; g = g->nextInList)
            dropped.emplace_back(g->x, g->y);
        ASSERT_EQ(dropped.size(), c.unit ? 2u : 1u);
        const std::pair<double, double> atBoss(static_cast<float>(boss->x), static_cast<float>(boss->y));
        const size_t bossGoody = c.unit && c.unitFirst ? 1 : 0;
        EXPECT_NEAR(dropped[bossGoody].first, atBoss.first, 1.0);
        EXPECT_NEAR(dropped[bossGoody].second, atBoss.second, 1.0);
        if (c.unit)
        {
            EXPECT_EQ(unit->state, GroundUnit::kDestroyed);
            EXPECT_NEAR(dropped[1 - bossGoody].first, px, 1.0);
            EXPECT_NEAR(dropped[1 - bossGoody].second, py, 1.0);
        }
        bomb->active = 0;
    }
}

} // namespace
