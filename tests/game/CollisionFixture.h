// A small battlefield for the collision and damage tests: the enemy aircraft
// scenario of the enemy tests (a pool over [-1000, 1000]), a projectile pool
// of the test's own whose shots are written field by field, the program's
// collision field over the same map, and the fixture's player aircraft as the
// controlled one, flying north at (0, 0) with one collision circle. The
// world's clock, which the game's passes read, keeps time with the fixture's.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "../enemies/EnemyAircraftFixture.h"
#include "CollisionDetection.h"
#include "Collisions.h"
#include "DamageRules.h"
#include "GameControl.h"
#include "HitFeedback.h"
#include "HudItems.h"
#include "ProjectileList.h"
#include "ProjectileTargeting.h"
#include "SharedWorld.h"
#include "ShellServices.h"
#include "World.h"

namespace collision_test {

using Kind = ProjectilePropertiesResource;

class CollisionFixture : public enemy_test::EnemyAircraftFixture
{
protected:
    void SetUp() override
    {
        // The game's passes read the world's controlled aircraft.
        players.pool = &world.playerAircraftList;
        EnemyAircraftFixture::SetUp();
        EnemyAircraftPropertiesResource record = enemy_test::AgileRecord();
        // A plain target: one circle of radius 60 on the centre, 100 hit
        // points, scores of its own.
        record.collisionCircleY[0] = 0;
        record.collisionCircleRadius[0] = 60;
        record.minHitPoints = record.maxHitPoints = 100;
        record.destructionScore = 100;
        record.destructionScorePerLevel = 50;
        record.collisionDamage = 20;
        ASSERT_TRUE(LoadRecords({record}));
        worldClock.emplace(timer.clock, timer.FrameDuration());
        ASSERT_TRUE(MakePool());
        pool->field.addLargeUnit = AddUnitToCollisionField;
        pool->field.owner = &world.field;

        ASSERT_TRUE(projectiles->Allocate(16));
        ASSERT_TRUE(projectiles->InitializeSlots());
        projectiles->initialized = 1;
        // The game's passes reach the shots through the world's table.
        world.effects.projectiles = projectiles.get();

        ASSERT_TRUE(world.field.Initialize());
        world.field.SetCollisionField(-1000, 1000, -1000, 1000);

        saved.Save(world.control.levelIndex, world.control.score, shellServices.gameType,
                   world.hitTimers.nextEnemyAircraftHitTime, world.hud.missilePlacardRequested, world.statistics,
                   world.hitReport);
        world.control.levelIndex = 0;
        world.control.score = 0;
        shellServices.gameType = nullptr;
        world.hitTimers.nextEnemyAircraftHitTime = 0;
        world.statistics = CombatStatistics{};
        // The hits of earlier tests' ships are not this test's.
        world.hitReport = World::HitReport{};

        FlyShip();
    }

    void TearDown() override
    {
        worldClock.reset();
        world.field.ClearSectors();
        projectiles.reset();
        // The world's pool leaves with nothing of the test's: empty, and made
        // ready again by the next game.
        EnemyAircraftList& p = world.enemyAircraftList;
        p.Clear();
        EnemyAircraftFixture::TearDown();
        worldPool.Restore();
        p.initialized = 0;
        p.LinkedObjectList<EnemyAircraft>::initialized = false;
    }

    // The game's passes walk the world's pool: the test's aircraft fly there.
    EnemyAircraftList* NewPool() override
    {
        EnemyAircraftList& p = world.enemyAircraftList;
        worldPool.Save(p.tables, p.field, p.activeLimit, p.videoTimer, p.enemyAircraftManager,
                       p.playerAircraftList, world.enemyFlags);
        p.tables = nullptr;
        p.field = EnemyFlightField{};
        return &p;
    }
    SavedGlobals worldPool;

    // The controlled aircraft: flying north at (0, 0), radius 20, one
    // circle of radius 20 on its centre, 100 shield, speed 100.
    void FlyShip()
    {
        player.ResetFields();
        player.videoTimer = &timer;
        player.random = &world.random;
        player.initialized = 1;
        player.active = 1;
        player.mode = PlayerAircraft::Flying;
        player.properties.collisionCircleCount = 1;
        player.properties.collisionCircleUsed[0] = 1;
        player.properties.collisionCircleRadius[0] = 20;
        player.collisionRadius = 20;
        player.collisionRadiusSquared = 400;
        player.supplies.shield = player.supplies.maxShield = 100;
        player.speed = 100;
        PlacePlayer(0, 0);
    }

    // An enemy aircraft of the kind at (x, y), flying north, entered in the
    // collision field as its update would.
    EnemyAircraft* Enemy(double x, double y)
    {
        EnemyAircraft* aircraft = Start(0, x, y, 0);
        if (aircraft == nullptr)
            return nullptr;
        aircraft->bearingSin = 0;
        aircraft->bearingCos = 1;
        Enter(*aircraft);
        return aircraft;
    }

    void Enter(const EnemyAircraft& aircraft)
    {
        world.field.AddLargeUnit(aircraft.x, aircraft.y, aircraft.collisionRadius,
                                static_cast<uint16_t>(aircraft.slotIndex), kCollisionEnemyAircraft);
    }

    // A shot flying with velocity (vx, vy) from (x, y).
    Projectile* Shot(Projectile::ProjectileOwner owner, uint32_t type, double x, double y, double vx, double vy,
                     double power, double charge = 1.0)
    {
        Projectile* shot = projectiles->GetNextObject();
        if (shot == nullptr)
            return nullptr;
        shot->ResetSlot();
        shot->videoTimer = &timer;
        shot->initialized = 1;
        shot->active = 1;
        shot->state = Projectile::kProjectileFlying;
        shot->projectileType = type;
        shot->owner = owner;
        shot->positionX = x;
        shot->positionY = y;
        shot->velocityX = vx;
        shot->velocityY = vy;
        shot->speed = std::hypot(vx, vy);
        shot->damage = power / charge;
        shot->charge = charge;
        shot->collisionRadius = 4;
        shot->missile.hasTarget = 0;
        shot->missile.targetType = Projectile::kMissileTargetNone;
        shot->missile.targetAlive = shot->missile.targetAcquireable = nullptr;
        shot->missile.targetXSource = shot->missile.targetYSource = nullptr;
        shot->spent = shot->passingThrough = shot->piercedOnce = 0;
        shot->poolIndex = static_cast<uint16_t>(shot - &(*projectiles)[0]);
        if (owner != Projectile::kProjectileOwnerPlayer && type != Kind::kBomb)
            world.field.AddLargeUnit(x, y, shot->collisionRadius, shot->poolIndex, kCollisionEnemyProjectile);
        return shot;
    }

    // A homing missile heading `heading` at (x, y) that sees 1000 units ahead
    // within 45 degrees either side.
    Projectile* Missile(Projectile::ProjectileOwner owner, double x, double y, double heading, bool warns)
    {
        Projectile* missile = Shot(owner, Kind::kMissile, x, y, 0, 0, 10);
        if (missile == nullptr)
            return nullptr;
        missile->heading = heading;
        missile->missile.acquisitionRangeSquared = 1000.0 * 1000.0;
        missile->missile.acquisitionHalfAngle = 3.14159265358979323846 / 4.0;
        missile->missile.showLockWarning = warns ? 1 : 0;
        return missile;
    }

    // The next step's field: emptied, the clock a step on.
    void NextStep()
    {
        world.field.ClearSectors();
        timer.clock += timer.FrameDuration();
        world.timer.clock = timer.clock;
    }
    std::optional<HeldWorldClock> worldClock;

    // The world's pool, put back after the test's stood in for it.
    SavedGlobals savedPool{world.effects.projectiles};
    std::unique_ptr<ProjectileList> projectiles = std::make_unique<ProjectileList>();
};

} // namespace collision_test
