// The goodies' powers in the running world: each starts from a goody record, runs
// in the world step, restarts or extends by its own rule and ends with its
// end sound once; the mega escort's wingmen fly beside the ship; the
// remaining-time display's chart and number places; the mega bomb's ring.
#include <cmath>

#include "AllocationCounter.h"
#include "BeamTargetKind.h"
#include "BossList.h"
#include "BossManager.h"
#include "Collisions.h"
#include "EnemyAircraft.h"
#include "EnemyAircraftList.h"
#include "EnemyAircraftManager.h"
#include "EnemyRogue.h"
#include "GoodyEffects.h"
#include "GoodyFixture.h"
#include "MegaBall.h"
#include "MegaBomb.h"
#include "Projectile.h"
#include "ProjectileList.h"
#include "GoodyPowers.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "Tentacle.h"
#include "Turret.h"
#include "World.h"

namespace {

using GoodyPowers = GoodyWorld;

TEST_F(GoodyPowers, ATimeStopFreezesTheEnemiesCollectedAgainItRunsOnAndEndsWithItsSoundOnce)
{
    uint32_t index = 0;
    GoodyPropertiesResource& goody = NewGoody(&index);
    goody.timeStopFlag = 1;
    goody.timeStopTime = 10.0f;
    goody.endingSoundFlag = 1;
    goody.endingSoundIndex = SomeSound();
    const uint32_t played = TimesPlayed(SomeSound());

    ApplyGoody(world, index);
    EXPECT_EQ(world.specials.goodyTimeStopActive, 1);
    // Every family reads the one flag through the effects' table it is lent.
    EXPECT_EQ(world.enemyFlags.enemyUnitsFrozen, 1u);
    EXPECT_TRUE(EnemiesFrozen(world.enemyAircraftList.effects) && EnemiesFrozen(world.groundUnitList.effects));
    EXPECT_TRUE(EnemiesFrozen(world.enemyRogueList.effects) && EnemiesFrozen(world.snakeBossList.effects));
    Steps(400);
    EXPECT_NEAR(world.specials.goodyTimeStopTimeRemaining, 6.0, 1e-6);
    // Collected again after 4 s: 6 s left plus 10 s more, and a full chart.
    ApplyGoody(world, index);
    EXPECT_NEAR(world.specials.goodyTimeStopTimeRemaining, 16.0, 1e-6);
    EXPECT_NEAR(world.specials.goodyTimeStopActiveTime, 16.0, 1e-6);
    EXPECT_EQ(SpecialRemainderChartVertices(world.specials.goodyTimeStopTimeRemaining, world.specials.goodyTimeStopActiveTime), 32);

    // 16 s to the step, give or take the rounding of 0.01 s steps.
    Steps(1599);
    EXPECT_EQ(world.specials.goodyTimeStopActive, 1);
    EXPECT_EQ(TimesPlayed(SomeSound()), played);
    Steps(2);
    EXPECT_EQ(world.specials.goodyTimeStopActive, 0);
    EXPECT_EQ(world.specials.goodyTimeStopTimeRemaining, 0.0);
    EXPECT_EQ(world.enemyFlags.enemyUnitsFrozen, 0u);
    EXPECT_FALSE(EnemiesFrozen(world.enemyAircraftList.effects) || EnemiesFrozen(world.groundUnitList.effects));
    EXPECT_EQ(TimesPlayed(SomeSound()), played + 1);
    Steps(100);
    EXPECT_EQ(TimesPlayed(SomeSound()), played + 1);
}

TEST_F(GoodyPowers, ANewLevelNeverBeginsWithFrozenEnemies)
{
    uint32_t index = 0;
    GoodyPropertiesResource& goody = NewGoody(&index);
    goody.timeStopFlag = 1;
    ApplyGoody(world, index);
    ASSERT_EQ(world.enemyFlags.enemyUnitsFrozen, 1u);
    ASSERT_TRUE(InitializeGameMode(world));
    EXPECT_EQ(world.specials.goodyTimeStopActive, 0);
    EXPECT_EQ(world.enemyFlags.enemyUnitsFrozen, 0u);
}

// The escorts come in at once, take their places beside the ship and keep
// them while it flies; collected again, the countdown restarts but the
// wingmen keep the leave time of their first start.
TEST_F(GoodyPowers, AMegaEscortBringsTheWingmenBesideTheShip)
{
    uint32_t index = 0;
    GoodyPropertiesResource& goody = NewGoody(&index);
    goody.megaEscortFlag = 1;
    goody.megaEscortTime = 8.0f;
    goody.endingSoundFlag = 1;
    goody.endingSoundIndex = SomeSound();
    const uint32_t played = TimesPlayed(SomeSound());

    ApplyGoody(world, index);
    ASSERT_EQ(world.specials.goodyMegaEscortActive, 1);
    ASSERT_EQ(ship->escorts.escortActive, 1u);
    const double leaveTime = ship->escorts.escortEndTime;
    Steps(300);
    ASSERT_EQ(ship->mode, PlayerAircraft::Flying);
    // On either side of the ship, across its line of flight.
    const double rightX = std::cos(ship->heading), rightY = -std::sin(ship->heading);
    const double side1 = (ship->escorts.escort1X - ship->x) * rightX + (ship->escorts.escort1Y - ship->y) * rightY;
    const double side2 = (ship->escorts.escort2X - ship->x) * rightX + (ship->escorts.escort2Y - ship->y) * rightY;
    EXPECT_GT(std::fabs(side1), 10.0);
    EXPECT_GT(std::fabs(side2), 10.0);
    EXPECT_LT(side1 * side2, 0.0);
    for (double d : {std::hypot(ship->escorts.escort1X - ship->x, ship->escorts.escort1Y - ship->y),
                     std::hypot(ship->escorts.escort2X - ship->x, ship->escorts.escort2Y - ship->y)})
        EXPECT_LT(d, 200.0);

    ApplyGoody(world, index);
    EXPECT_NEAR(world.specials.goodyMegaEscortTimeRemaining, 8.0, 1e-9);
    EXPECT_EQ(ship->escorts.escortEndTime, leaveTime);
    Steps(799);
    EXPECT_EQ(world.specials.goodyMegaEscortActive, 1);
    Steps(2);
    EXPECT_EQ(world.specials.goodyMegaEscortActive, 0);
    EXPECT_EQ(TimesPlayed(SomeSound()), played + 1);
}

// A mega weapon fires on its own from the ship: each shot moves the last
// fire time on by exactly one recharge period, so over 1 s at 0.04 s it
// fires 25 times; without the random bearing every shot leaves along the
// ship's bearing, with it in any direction.
TEST_F(GoodyPowers, AMegaWeaponFiresByWholeRechargePeriodsOnTheShipsOrARandomBearing)
{
    for (uint32_t random : {0u, 1u})
    {
        SCOPED_TRACE(random != 0 ? "random bearing" : "ship's bearing");
        uint32_t index = 0;
        GoodyPropertiesResource& goody = NewGoody(&index);
        goody.megaWeaponFlag = 1;
        goody.megaWeaponTime = 1.5f;
        goody.megaWeaponID = ship->properties.primary.weaponID[0];
        goody.megaWeaponRechargeTime = 0.04f;
        goody.megaWeaponRandomBearingFlag = random;

        ApplyGoody(world, index);
        ASSERT_EQ(world.specials.goodyMegaWeaponActive, 1);
        ASSERT_EQ(world.goodyMegaWeapon.started, 1u);
        const double start = world.specials.goodyMegaWeaponLastFireTime;
        const double recharge = world.specials.goodyMegaWeaponRechargeTime;
        int turned = 0, shots = 0;
        for (int i = 0; i < 100; ++i)
        {
            const double fired = world.specials.goodyMegaWeaponLastFireTime;
            UpdateGameObjects(world);
            if (world.specials.goodyMegaWeaponLastFireTime != fired)
            {
                shots++;
                turned += std::fabs(std::remainder(world.goodyMegaWeapon.bearing - ship->heading, 2 * M_PI)) > 1e-6 ? 1 : 0;
            }
        }
        const double periods = (world.specials.goodyMegaWeaponLastFireTime - start) / recharge;
        EXPECT_NEAR(periods, std::round(periods), 1e-6) << "whole periods, not the time of the step";
        EXPECT_NEAR(periods, 25.0, 1.0);
        EXPECT_EQ(shots, static_cast<int>(std::round(periods)));
        if (random != 0)
            EXPECT_GT(turned, shots / 2);
        else
            EXPECT_EQ(turned, 0);
        Steps(60);
        EXPECT_EQ(world.specials.goodyMegaWeaponActive, 0);
    }
}

TEST(SpecialRemainderChart, NeverFewerThanFourRimVertices)
{
    struct Case
    {
        double remaining, total;
        int32_t vertices;
    };
    for (const Case& c : {Case{10, 10, 32}, Case{5, 10, 16}, Case{0.1, 10, 4}, Case{1.2, 10, 4}, Case{0, 10, 4},
                          Case{-0.01, 10, 0}, Case{5, 0, 0}})
        EXPECT_EQ(SpecialRemainderChartVertices(c.remaining, c.total), c.vertices) << c.remaining << " of " << c.total;
}

// Alone, the time stop's number stands below the chart and the others'
// above it; in company they change places.
TEST(SpecialNumbers, StandAboveOrBelowTheChartByTheCompanyTheyKeep)
{
    SavedGlobals saved;
    saved.Save(world.specials.goodyTimeStopActive, world.specials.goodyMegaWeaponActive, world.specials.goodyMegaBallActive, world.specials.goodyMegaEscortActive);
    world.specials.goodyTimeStopActive = 1;
    world.specials.goodyMegaWeaponActive = world.specials.goodyMegaBallActive = world.specials.goodyMegaEscortActive = 0;
    EXPECT_EQ(TimeStopNumberHeight(world), kSpecialNumberLow);
    world.specials.goodyMegaWeaponActive = 1;
    EXPECT_EQ(TimeStopNumberHeight(world), kSpecialNumberHigh);
    EXPECT_EQ(MegaTimedNumberHeight(1), kSpecialNumberLow);
    EXPECT_EQ(MegaTimedNumberHeight(0), kSpecialNumberHigh);
}

TEST(MegaBombRing, GrowsFastThenSlowsAndStrikesBetweenTheLastRingAndThisOne)
{
    EXPECT_DOUBLE_EQ(MegaBombRadius(0.25, 1000), 437.5);
    EXPECT_DOUBLE_EQ(MegaBombRadius(0.5, 1000), 750.0);
    EXPECT_DOUBLE_EQ(MegaBombRadius(1.0, 1000), 1000.0);
    // Both bounds count: an enemy on this ring is struck now and again on the next step.
    EXPECT_TRUE(MegaBombStrikes(10, 0, 10, 64));
    EXPECT_TRUE(MegaBombStrikes(10, 0, 12, 100));
    EXPECT_FALSE(MegaBombStrikes(10, 0, 9.9, 64));
    EXPECT_FALSE(MegaBombStrikes(10, 0, 20, 144));
    EXPECT_FALSE(MegaBombStrikes(8, 8, 10, 0)) << "inside the square, outside the circle";
}

// An enemy aircraft standing still near the ship is struck exactly once as
// the ring passes and flung away from the centre; the bomb ends on time
// with its sound.
TEST_F(GoodyPowers, AMegaBombStrikesAnEnemyOnceAndFlingsItAway)
{
    uint32_t index = 0;
    GoodyPropertiesResource& goody = NewGoody(&index);
    goody.megaBombFlag = 1;
    goody.megaBombTime = 2.0f;
    goody.megaBombRadius = 1000.0f;
    goody.megaBombDamage = 1.0f;
    goody.endingSoundFlag = 1;
    goody.endingSoundIndex = SomeSound();
    const uint32_t played = TimesPlayed(SomeSound());

    ASSERT_GT(enemyAircraftManager.ResourceCount(), 0u);
    world.enemyAircraftList.RaiseActiveLimit(world.enemyAircraftList.numberObjects + 1);
    EnemyAircraft* enemy = nullptr;
    ASSERT_TRUE(world.enemyAircraftList.StartEnemyAircraft(0, ship->x + 300, ship->y, 0.0, 0.0, nullptr, nullptr, nullptr,
                                                     nullptr, 0.0, 0.0, 0.0, 0.0, 0.0, true, &enemy));
    ASSERT_NE(enemy, nullptr);
    enemy->arrived = 1;
    const double hitPoints = enemy->hitPoints;

    ApplyGoody(world, index);
    ASSERT_EQ(world.specials.goodyMegaBombActive, 1);
    ASSERT_GT(hitPoints, 1.0);
    int struck = 0;
    for (int i = 0; i < 199; ++i)
    {
        const double before = enemy->hitPoints;
        UpdateGameObjects(world);
        if (enemy->hitPoints < before)
        {
            struck++;
            EXPECT_EQ(enemy->pushActive, 1u);
            EXPECT_NEAR(enemy->pushAngle, M_PI / 2, 0.2) << "away from the centre, towards +x";
        }
    }
    EXPECT_EQ(struck, 1);
    EXPECT_EQ(world.specials.goodyMegaBombActive, 1);
    Steps(2);
    EXPECT_EQ(world.specials.goodyMegaBombActive, 0);
    EXPECT_EQ(TimesPlayed(SomeSound()), played + 1);
}

// The ring strikes an air boss once by its centre, damaging it directly.
TEST_F(GoodyPowers, AMegaBombStrikesAnAirBossOnce)
{
    uint32_t index = 0;
    GoodyPropertiesResource& goody = NewGoody(&index);
    goody.megaBombFlag = 1;
    goody.megaBombTime = 2.0f;
    goody.megaBombRadius = 1000.0f;
    goody.megaBombDamage = 5.0f;
    ASSERT_GT(bossManager.ResourceCount(), 0u) << "the demo's air boss kind";
    Boss* boss = nullptr;
    ASSERT_TRUE(world.bossList.StartBoss(0, ship->x - 400, ship->y, 0.0, nullptr, &boss));
    ASSERT_NE(boss, nullptr);
    boss->speed = 0;
    boss->nextHeadingModeTime = 1e9;
    const float full = boss->hitPoints;
    ApplyGoody(world, index);
    ASSERT_EQ(world.specials.goodyMegaBombActive, 1);
    int struck = 0;
    for (int i = 0; i < 199; ++i)
    {
        const float before = boss->hitPoints;
        UpdateGameObjects(world);
        if (boss->hitPoints < before)
            struck++;
    }
    EXPECT_EQ(struck, 1);
    EXPECT_FLOAT_EQ(boss->hitPoints, full - 5.0f);
    EXPECT_EQ(boss->state, Boss::kHit);
    world.bossList.EmptyPool();
}

// Applying goodies and running the specials in the world allocates nothing.
TEST_F(GoodyPowers, ApplyingAndRunningAllocatesNothing)
{
    uint32_t index = 0;
    GoodyPropertiesResource& goody = NewGoody(&index);
    goody.timeStopFlag = goody.megaEscortFlag = goody.megaWeaponFlag = goody.megaBombFlag = 1;
    goody.megaWeaponID = ship->properties.primary.weaponID[0];
    goody.scoreFlag = 1;
    goody.scoreAmount = 10;
    goody.fuelFlag = 1;
    goody.fuelAmount = 5.0f;
    ApplyGoody(world, index); // the message pool's first number draws its font once
    const std::size_t before = AllocationsSoFar();
    for (int i = 0; i < 5; ++i)
    {
        ApplyGoody(world, index);
        Steps(20);
    }
    EXPECT_EQ(AllocationsSoFar(), before);
}

} // namespace

namespace {

// An enemy aircraft of the demo's first kind at (x, y), arrived and held at rest.
EnemyAircraft* StartEnemyAt(double x, double y)
{
    world.enemyAircraftList.RaiseActiveLimit(world.enemyAircraftList.numberObjects + 1);
    EnemyAircraft* enemy = nullptr;
    EXPECT_TRUE(world.enemyAircraftList.StartEnemyAircraft(0, x, y, 0.0, 0.0, nullptr, nullptr, nullptr, nullptr, 0.0, 0.0,
                                                     0.0, 0.0, 0.0, true, &enemy));
    if (enemy != nullptr)
        enemy->arrived = 1;
    return enemy;
}

// With a lifetime of 1.2 s the sphere grows for 0.6 s and fades over the
// last 0.6 s; the beams become free a quarter second apart, so five enemies
// in range get their beams at 0, 0.25, 0.5 and 0.75 s; an enemy just
// outside the maximum radius never gets one; a struck aircraft is pushed
// away from the sphere.
TEST_F(GoodyPowers, AMegaBallGrowsFadesAndSendsItsBeamsInTurn)
{
    uint32_t index = 0;
    GoodyPropertiesResource& goody = NewGoody(&index);
    goody.megaBallFlag = 1;
    goody.megaBallTime = 1.2f;
    goody.megaBallRadius = 400.0f;
    goody.megaBallDamage = 1.0f;
    EnemyAircraft* inside[5] = {};
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(inside[i] = StartEnemyAt(ship->x + 100 + 20 * i, ship->y + 50), nullptr);
    EnemyAircraft* outside = StartEnemyAt(ship->x - 430, ship->y);
    ASSERT_NE(outside, nullptr);
    const double hitPoints = outside->hitPoints;
    // The enemies stay where they are for the test.
    SavedGlobals frozen;
    frozen.Set(world.enemyFlags.enemyUnitsFrozen, 1u);

    ApplyGoody(world, index);
    ASSERT_EQ(world.specials.goodyMegaBallActive, 1);
    const double start = world.megaBall.goodyMegaBallStartTime;
    EXPECT_NEAR(world.megaBall.goodyMegaBallExpandTime - start, 0.6, 1e-6);
    EXPECT_NEAR(world.megaBall.goodyMegaBallEndTime - world.megaBall.goodyMegaBallFadeTime, 0.6, 1e-6);

    double firstActive[kMegaBallBeams] = {-1, -1, -1, -1};
    bool pushed = false;
    while (world.specials.goodyMegaBallActive == 1)
    {
        UpdateGameObjects(world);
        for (uint32_t b = 0; b < kMegaBallBeams; ++b)
        {
            if (world.megaBall.goodyMegaBallBeamActive[b] == 1 && firstActive[b] < 0)
                firstActive[b] = world.timer.clock - start;
            if (world.megaBall.goodyMegaBallBeamActive[b] == 1)
            {
                EXPECT_NE(world.megaBall.goodyMegaBallTargetX[b], &outside->x) << "out of range";
            }
        }
        if (world.timer.clock - start > 0.295 && world.timer.clock - start < 0.305)
        {
            EXPECT_NEAR(world.megaBall.goodyMegaBallCurrentRadius, 400.0 * (0.5 * (2 - 0.5)), 8.0)
                << "halfway through the growth";
        }
        pushed |= inside[0]->pushActive == 1;
    }
    for (uint32_t b = 0; b < kMegaBallBeams; ++b)
    {
        EXPECT_GE(firstActive[b], 0.25 * b - 1e-9) << "beam " << b;
        EXPECT_LT(firstActive[b], 0.25 * b + 0.02) << "beam " << b;
    }
    EXPECT_TRUE(pushed);
    EXPECT_LT(inside[0]->hitPoints, inside[0]->maxHitPoints);
    EXPECT_EQ(outside->hitPoints, hitPoints);
}

// A beam takes an air boss by a collision circle in range, strikes it at its
// own position, and draws back to that circle.
TEST_F(GoodyPowers, AMegaBallBeamStrikesAnAirBossByACircleInRange)
{
    uint32_t index = 0;
    GoodyPropertiesResource& goody = NewGoody(&index);
    goody.megaBallFlag = 1;
    goody.megaBallTime = 1.2f;
    goody.megaBallRadius = 300.0f;
    goody.megaBallDamage = 5.0f;
    ASSERT_GT(bossManager.ResourceCount(), 0u) << "the demo's air boss kind";
    // Its centre lies beyond the sphere's reach, its right wing's circle
    // inside; both in the middle of the map, clear of its edges.
    ship->x = 0.5 * (world.field.mapMinX + world.field.mapMaxX);
    ship->y = 0.5 * (world.field.mapMinY + world.field.mapMaxY);
    Boss* boss = nullptr;
    ASSERT_TRUE(world.bossList.StartBoss(0, ship->x - 360, ship->y, 0.0, nullptr, &boss));
    ASSERT_NE(boss, nullptr);
    SavedGlobals frozen;
    frozen.Set(world.enemyFlags.enemyUnitsFrozen, 1u);
    const float full = boss->hitPoints;
    ApplyGoody(world, index);
    ASSERT_EQ(world.specials.goodyMegaBallActive, 1);
    bool held = false;
    while (world.specials.goodyMegaBallActive == 1)
    {
        UpdateGameObjects(world);
        for (uint32_t b = 0; b < kMegaBallBeams; ++b)
            if (world.megaBall.goodyMegaBallBeamActive[b] == 1 &&
                BeamTargetKind(world, b) == "air bosses")
            {
                if (!held)
                {
                    EXPECT_EQ(world.megaBall.goodyMegaBallTargetIndex[b], 3u) << "the right wing";
                    EXPECT_EQ(world.megaBall.goodyMegaBallTargetX[b], &boss->x);
                }
                held = true;
            }
    }
    EXPECT_TRUE(held);
    EXPECT_LT(boss->hitPoints, full);
    EXPECT_EQ(std::fmod(full - boss->hitPoints, 5.0f), 0.0f) << "whole strikes of 5";
    world.bossList.EmptyPool();
}

} // namespace
