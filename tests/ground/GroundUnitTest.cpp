// The ground unit itself and its pool: damage stages, damage and death, the
// collision test, goody drops, flak aiming, launch bays, the pool's starts
// and refusals, and a world of units that allocates nothing as it runs.
#include <cmath>
#include <functional>

#include "AllocationCounter.h"
#include "EnemyAircraftList.h"
#include "GroundUnitFixture.h"
#include "SharedWorld.h"

namespace {

using namespace ground_unit_test;

using GroundUnitTest = GroundUnitFixture;

TEST_F(GroundUnitTest, DamageStagesSplitTheHitPointsByTheHighestStageUsed)
{
    struct Case
    {
        uint32_t highestStage;
        float thresholds[4];
    };
    const Case cases[] = {
        {4, {-1, -1, -1, -1}},
        {0, {50, -1, -1, -1}},
        {1, {100.0f * 2 / 3, 100.0f / 3, -1, -1}},
        {2, {75, 50, 25, -1}},
        {3, {80, 60, 40, 20}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.highestStage);
        GroundUnitPropertiesResource r = TankRecord();
        r.hitPointsMinimum = r.hitPointsMaximum = 100;
        if (c.highestStage < 4)
            r.damageStageFlag[c.highestStage] = 1;
        GroundUnit& u = Unit(r);
        EXPECT_EQ(u.hitPoints, 100.0f);
        for (int i = 0; i < 4; i++)
            EXPECT_NEAR(u.damageThreshold[i], c.thresholds[i], 1e-3) << i;
    }
}

// A unit draws from the generator it was lent (its hit points between the
// record's bounds, its phase), never from the world's; a pool lent none, or
// a unit lent none, is not made ready.
TEST_F(GroundUnitTest, AUnitDrawsFromTheGeneratorItWasLentAndNoneIsNotMadeReady)
{
    GroundUnitPropertiesResource r = TankRecord();
    r.hitPointsMinimum = 10;
    r.hitPointsMaximum = 1000;
    // The unit is made ready (and first started) on the world's generator,
    // then lent `lent` seeded with `seed` and started again.
    const auto started = [&](RandomGenerator& lent, uint32_t seed) {
        GroundUnit& u = Unit(r);
        u.random = &lent;
        lent.Seed(seed);
        const RandomGenerator worldBefore = world.random;
        u.StartGroundUnit(&r, nullptr, 0, 0, 0, 0, 0, 0);
        EXPECT_GT(lent.numberCranks, 1u);
        if (&lent != &world.random)
        {
            EXPECT_EQ(world.random, worldBefore) << "the start drew nothing from the world's generator";
        }
        return std::pair<float, double>(u.hitPoints, u.motion.phase);
    };
    RandomGenerator own;
    const auto onOwn = started(own, 31337);
    const auto onWorld = started(world.random, 31337);
    EXPECT_EQ(world.random.numberCranks, own.numberCranks);
    EXPECT_EQ(onWorld, onOwn) << "the same numbers, whichever generator holds the seed";

    GroundUnit bare;
    bare.effects = &effects;
    bare.collisions = &world.field;
    bare.playerAircraftList = players.pool;
    bare.tables = &tables;
    EXPECT_FALSE(bare.Initialize());
    EXPECT_EQ(bare.initialized, 0);
    ASSERT_TRUE(MakePool());
    pool->random = nullptr;
    EXPECT_FALSE(pool->Initialize());
    EXPECT_EQ(pool->listInitialized, 0);
    EXPECT_TRUE(log.Contains("No generator was lent to the pool of the ground units."));
}

TEST_F(GroundUnitTest, AHitWoundsThenDestroysTheUnitWhichStaysAsAWreck)
{
    GroundUnit& u = Unit(TankRecord(), 100, 200);
    EXPECT_TRUE(u.IsLive());
    EXPECT_FALSE(u.DamageGroundUnit(4, 100, 200));
    EXPECT_EQ(u.state, GroundUnit::kHit);
    EXPECT_FLOAT_EQ(u.hitPoints, 6);
    EXPECT_TRUE(u.DamageGroundUnit(6, 100, 200)) << "exactly 0 hit points destroys it";
    EXPECT_EQ(u.state, GroundUnit::kDestroyed);
    EXPECT_FALSE(u.IsLive());
    EXPECT_FALSE(u.DamageGroundUnit(5, 100, 200)) << "a wreck takes no more damage";
    EXPECT_FALSE(u.IsColliding(100, 205, 0.0));
    Step(u, 10);
    EXPECT_EQ(u.active, 1) << "the wreck stays in play until the level ends";
    EXPECT_EQ(u.alive, 0);
}

TEST_F(GroundUnitTest, TurretsDieOneByOneAsTheHitPointsFallBelowTheirShares)
{
    GroundUnitPropertiesResource r = TankRecord();
    r.hitPointsMinimum = r.hitPointsMaximum = 90;
    r.turretThresholdsFlag = 1;
    for (uint32_t i : {1u, 4u, 6u})
        r.turretFlag[i] = 1, r.turretID[i] = 1000;
    r.turretFlag[5] = 1, r.turretID[5] = 1077; // not held: it never starts
    ASSERT_TRUE(LoadRecords({r}));
    const GroundUnitPropertiesResource* read = manager->GetGroundUnitRecord(0);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->turretCount, 3u);
    GroundUnit& u = Unit(*read);
    EXPECT_EQ(u.turretSlots[5].started, 0);
    EXPECT_EQ(u.turretSlots[5].destroyed, 1);
    const uint32_t slots[3] = {1, 4, 6};
    const float thresholds[3] = {0, 30, 60};
    for (int k = 0; k < 3; k++)
    {
        EXPECT_EQ(u.turretSlots[slots[k]].started, 1);
        EXPECT_FLOAT_EQ(u.turretSlots[slots[k]].threshold, thresholds[k]);
        EXPECT_EQ(u.turrets[slots[k]].state, Turret::kActive);
    }
    u.DamageGroundUnit(30, 0, 0); // 60 left: not below the third's 60
    EXPECT_EQ(u.turretSlots[6].destroyed, 0);
    u.DamageGroundUnit(1, 0, 0);
    EXPECT_EQ(u.turretSlots[6].destroyed, 1);
    EXPECT_EQ(u.turrets[6].state, Turret::kDestroyed);
    u.DamageGroundUnit(30, 0, 0); // 29 left
    EXPECT_EQ(u.turretSlots[4].destroyed, 1);
    EXPECT_EQ(u.turretSlots[1].destroyed, 0);
    // A blow to exactly 0 destroys the unit and leaves the first turret on the wreck.
    EXPECT_TRUE(u.DamageGroundUnit(29, 0, 0));
    EXPECT_EQ(u.turretSlots[1].destroyed, 0);
    EXPECT_NE(u.turrets[1].state, Turret::kDestroyed);
}

TEST_F(GroundUnitTest, TurretsWakeAndSleepTogetherWithThePlayersDistance)
{
    GroundUnitPropertiesResource r = TankRecord();
    r.awarenessDistance = 200;
    r.turretFlag[0] = r.turretFlag[3] = 1;
    r.turretID[0] = r.turretID[3] = 1001;
    ASSERT_TRUE(LoadRecords({r}));
    GroundUnit& u = Unit(*manager->GetGroundUnitRecord(0));
    u.playerX = 150;
    Step(u);
    EXPECT_EQ(u.turretsAwake, 1);
    EXPECT_EQ(u.turrets[0].targetX, 150.0f) << "an awake turret aims at the player";
    u.playerX = 250;
    Step(u);
    EXPECT_EQ(u.turretsAwake, 0);
    EXPECT_EQ(u.turrets[0].state, Turret::kParked);
    EXPECT_EQ(u.turrets[3].state, Turret::kParked);
    // The layer's override counts the player as near whatever the distance.
    u.awarenessOverride = 1;
    Step(u);
    EXPECT_EQ(u.turretsAwake, 1);
    EXPECT_EQ(u.turrets[3].state, Turret::kActive);
    // Frozen, the turrets are still placed and parked.
    u.awarenessOverride = 0;
    enemies.enemyUnitsFrozen = 1;
    Step(u);
    EXPECT_EQ(u.turretsAwake, 0);
}

TEST_F(GroundUnitTest, TheCollisionTestWidensEachCircleByTheAllowance)
{
    // One circle of radius 20 centred 5 ahead; the unit heads along +x.
    GroundUnit& u = Unit(TankRecord(), 0, 0, std::acos(-1.0) / 2);
    struct Case
    {
        double x, y, allowance;
        bool colliding;
    };
    const Case cases[] = {
        {5, 0, 0, true},     // the centre of the circle, turned with the heading
        {24.99, 0, 0, true}, // at its edge
        {35, 0, 100, false}, // 30 from the centre: 900 > 400 + 100
        {34.99, 0, 500, true}, // just within 400 + 500
        {0, 30, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(u.IsColliding(c.x, c.y, c.allowance), c.colliding) << c.x << ", " << c.y << " + " << c.allowance;
    EXPECT_NEAR(u.GetCollisionCircleX(0), 5.0, 1e-5);
    EXPECT_EQ(u.GetCollisionCircleX(1), 0.0) << "beyond the count";
    EXPECT_FLOAT_EQ(u.collisionRadius, 25.0f);
}

TEST_F(GroundUnitTest, ADestroyedUnitDropsBetweenItsSlotsCountsOfGoodies)
{
    // The test's goody pool has no records: every drop is one refused start.
    GroundUnitPropertiesResource r = TankRecord();
    r.goodyDropFlag = 1;
    r.goodyFlag[0] = 1, r.goodyMinimum[0] = 1, r.goodyMaximum[0] = 3;
    r.goodyFlag[1] = 0, r.goodyMinimum[1] = 5, r.goodyMaximum[1] = 5;
    r.goodyFlag[2] = 1, r.goodyMinimum[2] = 0, r.goodyMaximum[2] = 0xFFFFFFF0u; // held to what a pool holds
    uint32_t seen[4] = {};
    for (int k = 0; k < 40; k++)
    {
        const size_t logged = log.Count("The resource pointer was NULL.");
        GroundUnit& u = Unit(r);
        r.goodyFlag[2] = 0;
        u.Destroy();
        const size_t drops = log.Count("The resource pointer was NULL.") - logged;
        if (k == 0)
        {
            EXPECT_LE(drops, 3u + 100u);
            continue;
        }
        ASSERT_GE(drops, 1u);
        ASSERT_LE(drops, 3u);
        seen[drops]++;
    }
    EXPECT_GT(seen[1], 0u);
    EXPECT_GT(seen[3], 0u);
}

TEST_F(GroundUnitTest, FlakAimsAtThePlayersLineAndStopsBeyondTwiceItsRange)
{
    struct Case
    {
        const char* what;
        uint32_t mode;
        float px, py, vx, vy;
        double distance, angle;
    };
    const double kPi = std::acos(-1.0);
    const Case cases[] = {
        {"closest approach of a player flying past", 2, -300, 100, 100, 0, 100, 0},
        {"a player that does not move", 2, 30, 40, 0, 0, 50, std::atan2(30.0, 40.0)},
        {"entry into the reach ring", 3, 0, -500, 0, 100, 300, kPi},
        {"a line that misses the ring falls back to the closest point", 3, -500, 400, 100, 0, 400, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GroundUnitPropertiesResource r = TankRecord();
        r.flakFlag = 1, r.flakParticleIndex = 0, r.flakAimMode = c.mode;
        r.reachMinimum = 100, r.reachMaximum = 300, r.flakRange = 1000;
        GroundUnit& u = Unit(r);
        u.playerX = c.px, u.playerY = c.py, u.playerVelocityX = c.vx, u.playerVelocityY = c.vy;
        Step(u);
        ASSERT_EQ(u.attacks.flak.active, 1);
        EXPECT_NEAR(u.attacks.flak.distance, c.distance, 1e-3);
        EXPECT_NEAR(std::remainder(u.attacks.flak.angle - c.angle, 2 * kPi), 0.0, 1e-4);
        // Beyond twice the range the burst stops at once, and may start again within it.
        u.playerX = 2100, u.playerY = 0;
        Step(u);
        EXPECT_EQ(u.attacks.flak.active, 0);
        u.playerX = 900;
        Step(u);
        EXPECT_EQ(u.attacks.flak.active, 1);
    }
}

TEST_F(GroundUnitTest, ABayLaunchesAfterItsPreviewAndWaitsWhileTheListIsFull)
{
    GroundUnitPropertiesResource r = TankRecord();
    r.launchFlag = 1, r.bayFlag[0] = 1, r.launchInterval = 60;
    // The pool the bay launches into: its limit, and how full it is.
    EnemyAircraftList launches;
    launches.activeLimit = 5;
    GroundUnit& u = Unit(r);
    u.enemyAircraftList = &launches;
    const double start = timer.clock;
    GroundUnit::LaunchBay& bay = u.attacks.bays[0];
    EXPECT_GE(bay.launchTime, start + 66 - 1e-3);
    EXPECT_LT(bay.launchTime, start + 126);
    EXPECT_NEAR(bay.launchTime - bay.warningStart, 6.0, 1e-4);
    // Half way through the preview it is half faded in.
    timer.clock = bay.warningStart + 3.0 - 0.01;
    Step(u);
    EXPECT_NEAR(bay.warningFade, 0.5, 1e-3);
    // At the launch time it launches and the next comes 66 s later.
    timer.clock = bay.launchTime - 0.01;
    Step(u);
    EXPECT_EQ(bay.warningFade, 1.0f);
    EXPECT_NEAR(bay.launchTime - timer.clock, 66.0, 1e-3);
    // While the list is full the launch keeps being pushed back.
    launches.numberObjects = 5;
    const double pushed = timer.clock + 200;
    timer.clock = pushed;
    Step(u);
    EXPECT_NEAR(bay.launchTime - timer.clock, 66.0, 1e-3);
}

TEST_F(GroundUnitTest, ThePoolNumbersItsUnitsAndRefusesWhatItCannotStart)
{
    ASSERT_TRUE(LoadRecords({TankRecord()}));
    ASSERT_TRUE(MakePool());
    for (uint16_t i = 0; i < GroundUnitList::kCapacity; i++)
        ASSERT_EQ(pool->GetObject(i)->slotNumber, i);
    GroundUnit* started = reinterpret_cast<GroundUnit*>(this);
    EXPECT_FALSE(pool->StartGroundUnit(1, 0, 0, 0, 0, 0, 0, &started));
    EXPECT_TRUE(log.Contains("The resource pointer was NULL."));
    EXPECT_EQ(started, reinterpret_cast<GroundUnit*>(this)) << "left as it was";
    EXPECT_FALSE(pool->StartGroundUnitWithResourceID(1077, 0, 0, 0, 0, 0, 0, &started));
    EXPECT_TRUE(log.Contains("Could not get ground unit resource index from resource 1077."));
    // The pool holds one fewer live unit than its slots; then it refuses.
    for (uint16_t i = 0; i + 1 < GroundUnitList::kCapacity; i++)
        ASSERT_TRUE(pool->StartGroundUnitWithResourceID(1000, i, 0, 0, 0, 0, 0, &started));
    EXPECT_FALSE(pool->StartGroundUnitWithResourceID(1000, 0, 0, 0, 0, 0, 0, &started));
    EXPECT_EQ(started, nullptr);
    EXPECT_TRUE(log.Contains("A new ground unit could not be started."));
    EXPECT_EQ(pool->LiveCount(), GroundUnitList::kCapacity - 1u);
    pool->Empty();
    EXPECT_EQ(pool->numberObjects, 0u);
}

TEST_F(GroundUnitTest, AWorldOfUnitsRunsWithoutAllocating)
{
    GroundUnitPropertiesResource r = TankRecord();
    r.damageStageFlag[0] = 1, r.smokeRate = 50;
    r.topMode = 6;
    r.flakFlag = 1, r.flakParticleIndex = 0, r.flakRange = 500;
    r.launchFlag = 1, r.bayFlag[0] = 1, r.launchInterval = 1;
    std::vector<GroundUnitPropertiesResource> kinds;
    for (uint32_t type = 1; type <= 9; type++)
    {
        r.pathType = type;
        kinds.push_back(r);
    }
    ASSERT_TRUE(LoadRecords(kinds));
    ASSERT_TRUE(MakePool());
    for (uint32_t k = 0; k < 9; k++)
        ASSERT_TRUE(pool->StartGroundUnit(k, 100.0 * k, 0, 0, 300, 200, 0.5, nullptr));
    pool->GetObject(0)->DamageGroundUnit(9, 0, 0);
    const size_t before = AllocationsSoFar();
    for (int step = 0; step < 2000; step++)
    {
        timer.clock += 0.01;
        pool->SetPlayerTarget(200 + step * 0.1, 50, 10, 0);
        pool->Update();
    }
    EXPECT_EQ(AllocationsSoFar(), before);
    EXPECT_EQ(pool->LiveCount(), 9u);
}

} // namespace
