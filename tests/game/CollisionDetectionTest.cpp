// The collision passes and damage rules on a small battlefield: graded damage
// of the player's shots, the craft that cannot be hit, one hit per shot, the
// kill score and the survival replacement, enemy fire and rams on the
// controlled aircraft, and the aim of homing missiles of both sides.
#include "CollisionFixture.h"
#include "SharedWorld.h"
#include "World.h"

#include <limits>

namespace collision_test {
namespace {

// Headings run clockwise from north here: 0 points along +y, kPi / 2 along +x and kPi along -y. A
// velocity (vx, vy) therefore has the heading kPi / 2 - atan2(vy, vx).
constexpr double kPi = 3.14159265358979323846;

using CollisionPassTest = CollisionFixture;

// The target comes first, then a point of the line and its direction, which need not have unit
// length. In the third case the line through (10, 0) along (-2, 0) is the x axis, so the foot for
// (3, 4) is (3, 0) and the squared distance 4 * 4 = 16.
TEST(ComputeImpactTest, GivesTheFootOfThePerpendicularAndItsSquaredDistance)
{
    struct Case
    {
        const char* name;
        double px, py, lx, ly, dx, dy;
        double distance2, ix, iy;
    } cases[] = {
        {"on the line", 5, 5, 0, 0, 1, 1, 0, 5, 5},
        {"beside a vertical line", 30, 10, 0, -100, 0, 400, 900, 0, 10},
        {"the line point beyond the target", 3, 4, 10, 0, -2, 0, 16, 3, 0},
        {"a long direction", 0, 10, -5, 0, 1000, 0, 100, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        double ix = -1, iy = -1;
        EXPECT_NEAR(ComputeImpact(c.px, c.py, c.lx, c.ly, c.dx, c.dy, &ix, &iy), c.distance2, 1e-9);
        EXPECT_NEAR(ix, c.ix, 1e-9);
        EXPECT_NEAR(iy, c.iy, 1e-9);
    }
    // A line without direction has no foot: a miss, never a number that
    // could grade damage.
    double ix = 0, iy = 0;
    // With a zero direction the line's own point (7, 8) comes back as the foot, and the distance
    // is infinity, not the NaN that a division of zero by zero would give.
    const double q = ComputeImpact(1, 1, 7, 8, 0, 0, &ix, &iy);
    EXPECT_EQ(q, std::numeric_limits<double>::infinity());
    EXPECT_EQ(ix, 7);
    EXPECT_EQ(iy, 8);
    EXPECT_EQ(GradedDamage(10, q, 3600), 0);
}

// Damage falls linearly with the distance from the centre, not with its square: 30 of 60 leaves
// half of 10, which is 5, where 900 / 3600 taken as it stands would leave 7.5. A shot at rest has
// no line to measure, so it does no damage even 30 from the centre.
TEST_F(CollisionPassTest, PlayersShotsAreGradedByHowCloseTheyPassTheCentre)
{
    struct Case
    {
        const char* name;
        double offset, vx, vy, power;
        double damage;
    } cases[] = {
        {"through the centre", 0, 0, 500, 10, 10},
        {"30 from the centre of a radius-60 body", 30, 0, 500, 10, 5},
        {"on the bounding circle", 60, 0, 500, 10, 0},
        {"a shot at rest", 30, 0, 0, 10, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // This has to come before Enemy: it empties the collision field, and Enemy writes the
        // target's entry there. The other way round the pass would find no target.
        NextStep();
        EnemyAircraft* target = Enemy(0, 300);
        ASSERT_NE(target, nullptr);
        ASSERT_EQ(target->collisionRadius, 60);
        // The shot is beside the centre, inside the body's circle.
        Projectile* shot =
            Shot(Projectile::kProjectileOwnerPlayer, Kind::kBullet, c.offset, 300, c.vx, c.vy, c.power);
        ASSERT_NE(shot, nullptr);
        CollisionDetection(world);
        EXPECT_NEAR(target->hitPoints, 100 - c.damage, 1e-9);
        EXPECT_EQ(shot->active, 0) << "the shot ends on contact, damage or not";
        // The pool's Update drops an aircraft whose objectActive is false. Without this the next
        // case would have two bodies on one spot, and the shot could strike the old one.
        target->active = 0;
        target->objectActive = false;
        pool->Update();
    }
}

// The maneuver decides whether a body can be struck at all. Fleeing and turning leave it open to
// fire; roll, loop and bank let even a shot through the very centre pass.
TEST_F(CollisionPassTest, CraftInAcrobaticsAreNotHit)
{
    struct Case
    {
        uint32_t maneuver;
        bool hit;
    } cases[] = {{EnemyAircraft::kManeuverFlee, true},
                 {EnemyAircraft::kManeuverRollNegative, false},
                 {EnemyAircraft::kManeuverLoop, false},
                 {EnemyAircraft::kManeuverBankPositive, false},
                 {EnemyAircraft::kManeuverTurns1to2, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.maneuver);
        NextStep();
        EnemyAircraft* target = Enemy(0, 300);
        ASSERT_NE(target, nullptr);
        target->maneuver = c.maneuver;
        Projectile* shot = Shot(Projectile::kProjectileOwnerPlayer, Kind::kBullet, 0, 300, 0, 500, 10);
        CollisionDetection(world);
        EXPECT_EQ(target->hitPoints < 100, c.hit);
        EXPECT_EQ(shot->active == 0, c.hit) << "a shot that hits nothing flies on";
        // A shot that passed its target is still active. Left so, it would lie on the next case's
        // target as well and could hit it in place of the new shot.
        shot->active = 0;
        target->active = 0;
        target->objectActive = false;
        pool->Update();
    }
}

TEST_F(CollisionPassTest, AShotHitsOneTargetOfItsSector)
{
    // Two bodies on the same spot; a charged shot flies on through its first
    // target, a persistent one flies on spent, and neither strikes anything
    // else, in that step or later.
    struct Case
    {
        const char* name;
        // Shot stores power / charge as the damage, so charge 2 with power 10 gives 5 and the
        // product stays 10. The charge above 1 is what carries the shot on after its hit.
        double charge;
        bool persistent;
        bool fliesOn;
    } cases[] = {{"ordinary", 1.0, false, false}, {"charged", 2.0, false, true}, {"persistent", 1.0, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NextStep();
        EnemyAircraft* first = Enemy(0, 300);
        EnemyAircraft* second = Enemy(0, 300);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        Projectile* shot = Shot(Projectile::kProjectileOwnerPlayer, Kind::kBullet, 0, 300, 0, 500, 10, c.charge);
        shot->continuesAfterHit = c.persistent;
        CollisionDetection(world);
        // Adding the two comparisons counts the struck bodies, so it does not matter which of the
        // two the pass meets first.
        EXPECT_EQ((first->hitPoints < 100) + (second->hitPoints < 100), 1);
        EXPECT_EQ(shot->active != 0, c.fliesOn);
        // While passing through, the next step meets nothing either.
        NextStep();
        // NextStep emptied the field, so both bodies must be entered again. Nothing moves the shot
        // between the passes, so it still overlaps them, and what prevents another hit is the
        // state that the first one left on the shot.
        Enter(*first);
        Enter(*second);
        CollisionDetection(world);
        EXPECT_EQ((first->hitPoints < 100) + (second->hitPoints < 100), 1);
        shot->active = 0;
        shot->continuesAfterHit = false;
        for (EnemyAircraft* a : {first, second})
            a->active = 0, a->objectActive = false;
        pool->Update();
    }
}

// A kill brings the record's base score plus a share for each level index above 0: at index 3, 100
// + 3 * 50 = 250. Index -1 counts like 0, or the kill would bring just 50. The owner of the shot
// decides whether score and counters move.
TEST_F(CollisionPassTest, KillsScoreByLevelForThePlayersSideOnly)
{
    struct Case
    {
        const char* name;
        int32_t levelIndex;
        Projectile::ProjectileOwner owner;
        uint32_t score;
        uint32_t counted;
    } cases[] = {
        {"first level", 0, Projectile::kProjectileOwnerPlayer, 100, 1},
        {"fourth level", 3, Projectile::kProjectileOwnerPlayer, 100 + 3 * 50, 1},
        {"before any level", -1, Projectile::kProjectileOwnerPlayer, 100, 1},
        {"an enemy's shot", 3, Projectile::kProjectileOwnerAirEnemy, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        world.control.levelIndex = c.levelIndex;
        world.control.score = 0;
        world.statistics = CombatStatistics{};
        EnemyAircraft* target = Enemy(0, 300);
        ASSERT_NE(target, nullptr);
        Projectile* shot = Shot(c.owner, Kind::kBullet, 0, 300, 0, 500, 10);
        // Calling the damage rule directly, with 1000 against 100 hit points, makes the kill
        // certain whatever the shot's power or path. The result is true for a destroyed aircraft,
        // and false for one that survives, as in the knock-back test.
        EXPECT_TRUE(DamageEnemyAircraft(world, target, 1000, 0, 300, shot));
        EXPECT_EQ(world.control.score, c.score);
        EXPECT_EQ(world.statistics.events[kCombatEnemyAircraftDestroyed], c.counted);
        EXPECT_EQ(world.statistics.game[kGameEnemiesDestroyed], c.counted);
        shot->active = 0;
        target->active = 0;
        target->objectActive = false;
        pool->Update();
    }
}

TEST_F(CollisionPassTest, ASurvivingAircraftIsKnockedBackAlongTheShot)
{
    EnemyAircraft* target = Enemy(0, 300);
    ASSERT_NE(target, nullptr);
    target->maneuver = EnemyAircraft::kManeuverRollNegative; // ignores the hit, is pushed all the same
    Projectile* shot = Shot(Projectile::kProjectileOwnerPlayer, Kind::kBullet, 0, 300, 300, 400, 10);
    EXPECT_FALSE(DamageEnemyAircraft(world, target, 5, 0, 300, shot));
    EXPECT_EQ(target->pushActive, 1u);
    EXPECT_NEAR(target->pushSpeed, 50, 1e-9);
    // The velocity (300, 400) lies about 53.1 degrees from +x, so the push heads about 36.9
    // degrees clockwise from north, the way the shot was flying.
    EXPECT_NEAR(target->pushAngle, kPi / 2 - std::atan2(400, 300), 1e-12);
}

TEST_F(CollisionPassTest, SurvivalReplacesADestroyedAircraftInItsArrivalFade)
{
    struct Case
    {
        const char* name;
        uint32_t (*gameType)();
        uint16_t aliveAfter;
    } cases[] = {
        {"campaign", [] { return 0u; }, 0},
        {"survival", [] { return kSurvivalGameType; }, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        shellServices.gameType = c.gameType;
        EnemyAircraft* target = Enemy(0, 300);
        ASSERT_NE(target, nullptr);
        // An enemy's shot: no score, the replacement all the same.
        Projectile* shot = Shot(Projectile::kProjectileOwnerAirEnemy, Kind::kBullet, 0, 300, 0, 500, 10);
        ASSERT_TRUE(DamageEnemyAircraft(world, target, 1000, 0, 300, shot));
        target->objectActive = false;
        // This takes the destroyed aircraft out of the pool. A replacement is then the one object
        // left, which is why firstObject below can be taken for the newcomer.
        pool->Update();
        ASSERT_EQ(pool->numberObjects, c.aliveAfter);
        if (c.aliveAfter != 0)
        {
            EnemyAircraft* newcomer = pool->firstObject;
            EXPECT_EQ(newcomer->resourceIndex, target->resourceIndex);
            EXPECT_EQ(newcomer->arrived, 0u);
            EXPECT_EQ(newcomer->arrivalTime, world.timer.clock) << "the world's time";
            EXPECT_EQ(newcomer->arrivalFade, 1.0);
            EXPECT_TRUE(newcomer->x >= -1000 && newcomer->x <= 1000 && newcomer->y >= -1000 && newcomer->y <= 1000);
            newcomer->active = 0;
            newcomer->objectActive = false;
            pool->Update();
        }
        EXPECT_EQ(world.control.score, 0u);
        shot->active = 0;
    }
}

TEST_F(CollisionPassTest, EnemyFireWearsTheShieldDownToTheAircraftsDeath)
{
    // Shots through the ship's centre do their full power; the ship is
    // pushed along each shot and the hit is reported to the damage display.
    int shots = 0;
    // The shield goes 100, 70, 40, 10, and the fourth shot takes more than is left. The limit of
    // 20 ends the loop should the shots do no harm.
    while (player.mode == PlayerAircraft::Flying && shots < 20)
    {
        NextStep();
        // Ten south of the centre and flying north, the shot is inside the ship's circle and its
        // line runs through the centre. Shot enters enemy fire in the collision field, so NextStep
        // has to come first here too.
        Projectile* shot = Shot(Projectile::kProjectileOwnerAirEnemy, Kind::kBullet, 0, -10, 0, 300, 30);
        ASSERT_NE(shot, nullptr);
        CollisionDetection(world);
        EXPECT_EQ(shot->active, 0);
        shots++;
        if (player.mode == PlayerAircraft::Flying)
        {
            EXPECT_NEAR(player.supplies.shield, 100 - 30 * shots, 1e-4);
            EXPECT_EQ(player.flight.pushActive, 1u);
        }
    }
    EXPECT_EQ(shots, 4);
    EXPECT_NE(player.mode, PlayerAircraft::Flying);
    EXPECT_EQ(world.hitReport.hits, 4u);
    // The report holds the shot's damage of 30, not the 10 points of shield that were left for the
    // last shot.
    EXPECT_EQ(world.hitReport.lastDamage, 30);
}

TEST_F(CollisionPassTest, EnemyShotsPassAnAircraftThatCannotBeHurt)
{
    struct Case
    {
        const char* name;
        void (*change)(PlayerAircraft&);
    } cases[] = {
        {"invincible", [](PlayerAircraft& a) { a.supplies.invincible = 1; }},
        {"rolling", [](PlayerAircraft& a) { a.maneuver = PlayerAircraft::kRollNegative; }},
        {"in the warp", [](PlayerAircraft& a) { a.warpSpin = 1; }},
        {"parked", [](PlayerAircraft& a) { a.mode = PlayerAircraft::Parked; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FlyShip();
        c.change(player);
        NextStep();
        Projectile* shot = Shot(Projectile::kProjectileOwnerAirEnemy, Kind::kBullet, 0, 0, 0, 300, 30);
        CollisionDetection(world);
        EXPECT_EQ(shot->active, 1) << "the shot flies on";
        EXPECT_EQ(player.supplies.shield, 100);
        shot->active = 0;
    }
    // Strafing is no protection.
    FlyShip();
    // Strafing is a maneuver too, so a maneuver under way is not enough to protect the ship: the
    // shot takes 30 and leaves 70.
    player.maneuver = PlayerAircraft::kStrafe;
    NextStep();
    Projectile* shot = Shot(Projectile::kProjectileOwnerAirEnemy, Kind::kBullet, 0, 0, 0, 300, 30);
    CollisionDetection(world);
    EXPECT_EQ(shot->active, 0);
    EXPECT_EQ(player.supplies.shield, 70);
}

TEST_F(CollisionPassTest, RamsHurtTheShipAtMostTwiceASecond)
{
    // An aircraft flying straight through the ship's centre rams with its
    // full contact damage; one more half a second later, none in between.
    EnemyAircraft* rammer = Enemy(0, -30);
    ASSERT_NE(rammer, nullptr);
    rammer->speed = 100;
    CollisionDetection(world);
    EXPECT_NEAR(player.supplies.shield, 80, 1e-4);
    EXPECT_EQ(player.flight.pushActive, 1u);
    EXPECT_EQ(rammer->hitPoints, 100) << "ramming hurts only the ship";
    // The rammer's own update does not run, so it stays where it overlaps the ship in each of
    // these steps, and the hit timer is what holds the damage back. Enter is repeated because
    // NextStep empties the field.
    auto steps = [&](int count) {
        for (int step = 0; step < count; step++)
        {
            NextStep();
            Enter(*rammer);
            CollisionDetection(world);
        }
    };
    // After 49 steps the clock is still short of the half second, after 51 it is past it. The step
    // left out on either side allows for rounding in the summed clock.
    steps(49);
    EXPECT_NEAR(player.supplies.shield, 80, 1e-4);
    steps(2);
    EXPECT_NEAR(player.supplies.shield, 60, 1e-4);
}

TEST_F(CollisionPassTest, ARamWhoseLineMissesTheContactCircleDoesNothing)
{
    // The aircraft flies north sqrt(r^2 + R^2) to the side of the ship's centre.
    const double side = std::sqrt(400.0 + 3600.0);
    // The side is sqrt(4000), about 63.2, less than the radii's sum 20 + 60 = 80, so the two
    // circles do overlap. The course, however, runs at the squared distance r^2 + R^2 = 4000,
    // where the graded damage has fallen to 0.
    EnemyAircraft* rammer = Enemy(side, 0);
    ASSERT_NE(rammer, nullptr);
    rammer->speed = 100;
    CollisionDetection(world);
    EXPECT_EQ(player.supplies.shield, 100);
    EXPECT_EQ(player.flight.pushActive, 0u);
    // The timer must stay unset: a ram without damage that started it would keep the ship from
    // being hurt by a real one right after.
    EXPECT_EQ(world.hitTimers.nextEnemyAircraftHitTime, 0);
}

TEST_F(CollisionPassTest, LandedBombsDetonateAndLeaveThePool)
{
    // Every side's: a landed bomb left in the pool would hold its slot for good.
    for (Projectile::ProjectileOwner owner : {Projectile::kProjectileOwnerPlayer, Projectile::kProjectileOwnerAirEnemy,
                                              Projectile::kProjectileOwnerGroundEnemy})
    {
        SCOPED_TRACE(owner);
        Projectile* bomb = Shot(owner, Kind::kBomb, 0, 300, 0, 0, 10);
        CollisionDetection(world);
        EXPECT_EQ(bomb->active, 1) << "a falling bomb is left alone";
        bomb->state = Projectile::kProjectileLanded;
        CollisionDetection(world);
        EXPECT_EQ(bomb->active, 0);
        EXPECT_EQ(bomb->state, Projectile::kProjectileIdle);
    }
}

TEST_F(CollisionPassTest, PlayersMissilesLockOnTheNearestEnemyInTheirCone)
{
    // Seen from the missiles at (0, 0), the second aircraft is about 412 away and 14 degrees off
    // north, so it beats the first at 800. The third is nearest of all at 100, but lies outside
    // the 45 degrees either side of north and falls to the missile heading south.
    EnemyAircraft* far = Enemy(0, 800);
    EnemyAircraft* near = Enemy(100, 400);
    EnemyAircraft* behind = Enemy(0, -100);
    ASSERT_TRUE(far && near && behind);
    for (EnemyAircraft* a : {far, near, behind})
        a->targetable = 1;
    Projectile* north = Missile(Projectile::kProjectileOwnerPlayer, 0, 0, 0, false);
    Projectile* south = Missile(Projectile::kProjectileOwnerPlayer, 0, 0, kPi, false);
    Projectile* east = Missile(Projectile::kProjectileOwnerPlayer, 0, 0, kPi / 2, false);
    UpdateProjectileTargetting(world);
    EXPECT_EQ(north->missile.targetType, Projectile::kMissileTargetEnemy);
    // The missile keeps pointers into the aircraft, not copies, so it can follow the target's
    // movement and notice its end.
    EXPECT_EQ(north->missile.targetXSource, &near->x);
    EXPECT_EQ(north->missile.targetAlive, &near->active);
    EXPECT_EQ(north->missile.targetAcquireable, &near->targetable);
    EXPECT_NEAR(north->missile.lockRingRadius, 0.7 * 60, 1e-9);
    EXPECT_EQ(south->missile.targetXSource, &behind->x);
    EXPECT_FALSE(east->missile.hasTarget) << "nothing in its cone: it asks again next step";
    // A target entering the cone later is taken on that step.
    behind->x = 200;
    behind->y = 10;
    UpdateProjectileTargetting(world);
    // The point (200, 10) is about 87 degrees from north, 3 degrees off the heading east and well
    // inside the cone.
    EXPECT_EQ(east->missile.targetXSource, &behind->x);
    // No placard for the player's own missiles.
    EXPECT_EQ(world.missiles.incomingMissile, 0);
    EXPECT_EQ(world.hud.missilePlacardRequested, 0u);
}

TEST_F(CollisionPassTest, EnemyMissilesLockOnTheShipAndAskForThePlacard)
{
    struct Case
    {
        const char* name;
        bool warns, homes, inCone;
        bool locked;
        // The value after the first pass, 0 in these cases; the placard for a held lock is checked
        // after a second pass below.
        int32_t placard;
    } cases[] = {
        // On its first step a warning missile asks for a target: no placard yet.
        {"warning, locks", true, true, true, true, 0},
        {"a warning bullet", true, false, true, false, 0},
        {"silent", false, true, true, true, 0},
        {"warning, ship out of its cone", true, true, false, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Projectile* missile =
            Missile(Projectile::kProjectileOwnerAirEnemy, 0, c.inCone ? -300 : 300, 0, c.warns);
        // The type is changed after Missile has filled in cone, range and warning, so the type
        // alone accounts for the missing lock.
        if (!c.homes)
            missile->projectileType = Kind::kBullet;
        UpdateProjectileTargetting(world);
        EXPECT_EQ(missile->missile.hasTarget != 0, c.locked);
        EXPECT_EQ(world.missiles.incomingMissile, c.placard);
        EXPECT_EQ(world.hud.missilePlacardRequested, static_cast<uint32_t>(c.placard));
        if (c.locked)
        {
            EXPECT_EQ(missile->missile.targetType, Projectile::kMissileTargetPlayer);
            EXPECT_EQ(missile->missile.targetXSource, &player.x);
            EXPECT_EQ(missile->missile.targetAlive, &player.active);
            // Holding its lock, a warning missile shows the placard.
            UpdateProjectileTargetting(world);
            EXPECT_EQ(world.missiles.incomingMissile, c.warns ? 1 : 0);
        }
        missile->active = 0;
        UpdateProjectileTargetting(world);
        EXPECT_EQ(world.hud.missilePlacardRequested, 0u) << "no missile left: the exit request";
    }
}

TEST_F(CollisionPassTest, AShipThatCannotBeTargetedIsNotLockedOn)
{
    player.mode = PlayerAircraft::Parked;
    Projectile* missile = Missile(Projectile::kProjectileOwnerAirEnemy, 0, -300, 0, true);
    UpdateProjectileTargetting(world);
    EXPECT_FALSE(missile->missile.hasTarget);
    EXPECT_EQ(world.missiles.controlledAircraftTargetable, 0u);
    // A missile locked on the ship lets go once the ship can no longer be targeted.
    player.mode = PlayerAircraft::Flying;
    // The missile found nothing in the pass before, so it asks again in this one and now gets its
    // lock.
    UpdateProjectileTargetting(world);
    ASSERT_TRUE(missile->missile.hasTarget);
    player.mode = PlayerAircraft::Parked;
    UpdateProjectileTargetting(world);
    EXPECT_EQ(world.missiles.controlledAircraftTargetable, 0u);
    // Read through the missile's own pointer, since that is how a locked missile learns that its
    // target may no longer be followed.
    EXPECT_EQ(*missile->missile.targetAcquireable, 0u);
}

} // namespace
} // namespace collision_test
