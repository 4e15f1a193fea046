// The air barrier: its layout along the heading, the point and ship tests,
// damage and death, its step (spin, drift, the top's modes, smoke, launch
// bays, fade-in), the pool, and that a running barrier allocates nothing.
#include <cmath>

#include "AirBarrierFixture.h"
#include "AllocationCounter.h"
#include "EnemyAircraftList.h"

namespace {

using namespace air_barrier_test;

using AirBarrierTest = AirBarrierFixture;

// Headings are in radians, clockwise from straight up: 0 points along +y and kPi / 2 along +x. A
// point d ahead of the anchor therefore lies at d * sin(heading), d * cos(heading), with the sine
// on x.
constexpr double kPi = 3.14159265358979323846;

// The pool reads its kinds from the world's table: without a table, or with
// one that holds no barrier records, it is not made ready and says why.
TEST_F(AirBarrierTest, APoolIsReadyOnlyWithTheBarrierRecordsOfTheWorldsTable)
{
    WorldTables empty;
    // The null table comes first, so Initialize has to test the pointer before it asks the table
    // for its records.
    const WorldTables* const lents[] = {nullptr, &empty};
    for (const WorldTables* lent : lents)
    {
        AirBarrierList bare;
        bare.tables = lent;
        bare.effects = &effects;
        EXPECT_FALSE(bare.Initialize());
        EXPECT_EQ(bare.listInitialized, 0);
    }
    EXPECT_TRUE(log.Contains("The world's table holds no air barrier records."));
    ASSERT_TRUE(MakePool());
    // The pool works with the very manager the table lends, not with one of its own.
    EXPECT_EQ(pool->manager, manager.get());
}

TEST_F(AirBarrierTest, LaysOutItsPartsAlongTheHeading)
{
    AirBarrier* b = One(WallRecord());
    ASSERT_NE(b, nullptr) << log.Content();
    // The parts fill the length from rear to front: a rear post of 30, three segments of 40 and a
    // front post of 20 make 170, so the ends lie at -85 and 85 around the middle. Each part is
    // placed by its centre: the rear post at -85 + 15 = -70, the first segment at -55 + 20 = -35,
    // the front post at 85 - 10 = 75.
    EXPECT_DOUBLE_EQ(b->barrierLength, 170.0);
    EXPECT_NEAR(b->frontPostY, 75.0, 1e-9);
    EXPECT_NEAR(b->rearPostY, -70.0, 1e-9);
    const double segments[3] = {-35.0, 5.0, 45.0};
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(b->firstSegmentY + k * b->segmentStepY, segments[k], 1e-9);
    EXPECT_NEAR(b->frontPostX, 0.0, 1e-9);

    // Anchored at its rear end and turned east, the barrier reaches 170 to the right.
    b->record.anchorPosition = 0.0f;
    b->record.bodyPosition = 100.0f;
    // Positions are percentages of the length counted from the rear end, and SetPlacement works
    // the parts out again from the edited record. With the anchor at x = 10 the barrier covers 10
    // to 180: its middle is at 95 and the front post's centre at 170, half its own 20 short of the
    // end.
    b->SetPlacement(10.0, 20.0, kPi / 2.0);
    EXPECT_NEAR(b->midX, 10.0 + 85.0, 1e-4);
    EXPECT_NEAR(b->frontPostX, 10.0 + 170.0 - 10.0, 1e-4);
    EXPECT_NEAR(b->bodyX, 10.0 + 170.0, 1e-4) << "body position 100 sits at the front end";
    EXPECT_NEAR(b->bodyY, 20.0, 1e-4);
}

TEST_F(AirBarrierTest, PointTestsOfTheCirclesAndTheBeam)
{
    AirBarrier* b = One(WallRecord());
    ASSERT_NE(b, nullptr);
    // The size handed back is the squared distance from the hit point to the tested point: 16 * 16
    // = 256 for the circle and 7.5 * 7.5 = 56.25 for the beam. The circle's edge still hits,
    // whereas the beam's half-width of 8 already misses. For the beam the hit point is the nearest
    // one on its axis, hence (0, 50).
    const struct
    {
        const char* what;
        double x, y;
        bool hits;
        double hitX, hitY, size;
    } cases[] = {
        {"on the circle's edge", 16, 0, true, 0, 0, 256},
        {"inside the beam's half-width", 7.5, 50, true, 0, 50, 56.25},
        {"at the beam's half-width", 8, 50, false, 0, 0, 0},
        {"past the front end", 0, 85.5, false, 0, 0, 0},
        {"past the rear end", 0, -85.5, false, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // No expected result is -1, so an output left unwritten on a hit would show.
        double hx = -1, hy = -1, size = -1;
        bool damageable = false;
        EXPECT_EQ(b->IsColliding(c.x, c.y, &hx, &hy, &size, &damageable), c.hits);
        EXPECT_EQ(damageable, c.hits);
        if (c.hits)
        {
            EXPECT_NEAR(hx, c.hitX, 1e-9);
            EXPECT_NEAR(hy, c.hitY, 1e-9);
            EXPECT_NEAR(size, c.size, 1e-9);
        }
    }
    b->record.beamDamageable = 0;
    // Starts as true so that the false below must have been written by the call. The point (2, 60)
    // is far outside the circle of radius 16, which leaves the answer to the beam.
    bool damageable = true;
    EXPECT_TRUE(b->IsColliding(2, 60, nullptr, nullptr, nullptr, &damageable));
    EXPECT_FALSE(damageable) << "a beam that takes no damage says so";
    // The middle lies in both the circle and the beam, so either would report a hit if the solid
    // flag were not looked at.
    b->record.solidFlag = 0;
    EXPECT_FALSE(b->IsColliding(0, 0, nullptr, nullptr, nullptr, nullptr)) << "a barrier that is not solid";
}

TEST_F(AirBarrierTest, ABarrierWithoutLengthHasNoBeam)
{
    AirBarrierPropertiesResource r = WallRecord();
    // The length is the sum of the parts that have an image, so without segments and posts it is
    // 0.
    r.segmentImageFlag = r.frontPostImageFlag = r.rearPostImageFlag = 0;
    AirBarrier* b = One(r);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->barrierLength, 0.0);
    // 17 is just outside the circle of radius 16; a beam of the usual length would reach this
    // point.
    EXPECT_FALSE(b->IsColliding(0, 17, nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(b->IsColliding(0, 15, nullptr, nullptr, nullptr, nullptr)) << "its circle still collides";
    EXPECT_FALSE(b->IsShipColliding(0, 0, 10, nullptr, nullptr, nullptr));
}

TEST_F(AirBarrierTest, TheShipIsPutBesideTheBeamOnTheSideItCameFrom)
{
    AirBarrier* b = One(WallRecord());
    ASSERT_NE(b, nullptr);
    // The touch test adds squares, the ship's radius 10 and the beam's half-width 8: the limit is
    // 100 + 64 = 164, or about 12.8 in distance. A touching ship is then put at 8 + 10 = 18 from
    // the axis, clear of the limit, with its y kept and a heading that points away from the beam.
    const struct
    {
        double x;
        bool touches;
        double outX, outHeading;
    } cases[] = {
        {12, true, 18, kPi / 2},   // 144 < 100 + 64
        {13, false, 0, 0},         // 169 is not
        {-12, true, -18, -kPi / 2}, // the left side
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.x);
        double x = 0, y = 0, h = 0;
        EXPECT_EQ(b->IsShipColliding(c.x, 30, 10, &x, &y, &h), c.touches);
        if (c.touches)
        {
            EXPECT_NEAR(x, c.outX, 1e-9);
            EXPECT_NEAR(y, 30, 1e-9);
            EXPECT_NEAR(h, c.outHeading, 1e-9);
        }
    }
}

TEST_F(AirBarrierTest, ADestroyingHitEndsItAndTheNextStepFreesItsSlot)
{
    AirBarrier* b = One(WallRecord());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->hitPoints, 100.0);
    EXPECT_FALSE(b->DamageAirBarrier(30, 0, 0));
    EXPECT_EQ(b->state, AirBarrier::kHit);
    EXPECT_EQ(b->hitPoints, 70.0);
    // 75 is more than the 70 left: the hit points stop at 0 instead of going to -5, and true tells
    // the caller that this hit was the destroying one.
    EXPECT_TRUE(b->DamageAirBarrier(75, 0, 0));
    EXPECT_EQ(b->hitPoints, 0.0);
    EXPECT_EQ(b->state, AirBarrier::kDestroyed);
    EXPECT_EQ(b->acquireable, 0u);
    EXPECT_FALSE(b->DamageAirBarrier(10, 0, 0)) << "a destroyed barrier takes no more hits";
    // The destroyed barrier still takes up its slot here. Only the step frees it, so code running
    // between the hit and the step still finds it in the pool's count.
    EXPECT_EQ(pool->numberObjects, 1u);
    Step();
    // Reading b is still valid: the slot belongs to the pool and is marked inactive, not deleted.
    EXPECT_EQ(b->active, 0u);
    EXPECT_EQ(pool->numberObjects, 0u);
    EXPECT_EQ(pool->LiveBarrier(static_cast<uint16_t>(b->slotNumber)), nullptr);
}

TEST_F(AirBarrierTest, ABarrierThatTakesNoDamageKeepsItsHitPoints)
{
    AirBarrierPropertiesResource r = WallRecord();
    // Both flags have to be off; 500 would otherwise destroy a barrier of 100 hit points.
    r.circlesDamageable = r.beamDamageable = 0;
    AirBarrier* b = One(r);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->DamageAirBarrier(500, 0, 0));
    EXPECT_EQ(b->hitPoints, 100.0);
    EXPECT_EQ(b->state, AirBarrier::kActive);
    Step();
    EXPECT_EQ(b->acquireable, 0u) << "homing missiles cannot lock on";
}

TEST_F(AirBarrierTest, SpinsAtItsRateAboutTheAnchor)
{
    AirBarrierPropertiesResource r = WallRecord();
    // Equal limits and a fixed direction take the chance out of the spin, so the heading can be
    // worked out exactly.
    r.spinFlag = 1, r.spinRateMinimum = r.spinRateMaximum = 10.0f, r.randomSpinDirection = 0;
    AirBarrier* b = One(r, 100, 200, 0);
    ASSERT_NE(b, nullptr);
    Step(100);
    // A step is 0.01 seconds, so 100 steps at 10 degrees a second turn it by 10 degrees, or kPi /
    // 18.
    EXPECT_NEAR(b->heading, kPi / 18.0, 1e-9);
    EXPECT_NEAR(b->anchorX, 100.0, 1e-12);
    EXPECT_NEAR(b->midX - 100.0, 0.0, 1e-9) << "anchor 50 turns it about its middle";
    EXPECT_NEAR(b->frontPostX, 100.0 + 75.0 * std::sin(kPi / 18.0), 1e-9);
    ASSERT_GT(field.entriesUsed, 0u) << "it enters the collision field every step";
    // One barrier may make several entries, but each has to lead back to its slot through the
    // family and the index.
    for (uint16_t i = 0; i < field.entriesUsed; i++)
    {
        EXPECT_EQ(field.entries[i].family, kCollisionAirBarrier);
        EXPECT_EQ(field.entries[i].index, b->slotNumber);
    }

    // Frozen, it keeps its heading.
    enemies.enemyUnitsFrozen = 1;
    const double heading = b->heading;
    Step(50);
    EXPECT_EQ(b->heading, heading);
}

TEST_F(AirBarrierTest, DriftTurnsBackAtTheEdgesOnlyWhenMovingOut)
{
    AirBarrierPropertiesResource r = WallRecord();
    r.driftFlag = 1;
    AirBarrier* b = One(r);
    ASSERT_NE(b, nullptr);
    const CollisionZone& zone = field.edgeZone;
    const struct
    {
        const char* what;
        double x, y, vx, vy;
        bool flipsX, flipsY;
    } cases[] = {
        {"beyond the right edge moving right", zone.maxX + 5, 0, 10, 0, true, false},
        {"beyond the right edge moving left", zone.maxX + 5, 0, -10, 0, false, false},
        {"beyond the left edge moving left", zone.minX - 5, 0, -10, 0, true, false},
        {"beyond the top moving up", 0, zone.maxY + 5, 0, 10, false, true},
        {"beyond the bottom moving up", 0, zone.minY - 5, 0, 10, false, false},
        {"inside", 0, 0, 10, -10, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The step moves it by only 10 * 0.01 = 0.1, so a barrier placed 5 beyond an edge is still
        // beyond it. If the direction were turned whenever it is outside, one on its way back in
        // would be sent out again.
        b->anchorX = c.x, b->anchorY = c.y, b->driftVX = c.vx, b->driftVY = c.vy;
        Step();
        EXPECT_EQ(b->driftVX, c.flipsX ? -c.vx : c.vx);
        EXPECT_EQ(b->driftVY, c.flipsY ? -c.vy : c.vy);
    }
}

TEST_F(AirBarrierTest, TheTopTurnsTheShortWayToThePlayer)
{
    AirBarrierPropertiesResource r = WallRecord();
    r.topMode = 6;
    AirBarrier* b = One(r);
    ASSERT_NE(b, nullptr);
    // From 0.1 back through 0 to 6.2 is about 0.18 radians, while the other way round is 6.1, so
    // the angular velocity has to come out negative.
    b->topMotion.heading = 0.1;
    b->targetX = 1000 * std::sin(6.2), b->targetY = 1000 * std::cos(6.2);
    Step();
    EXPECT_LT(b->topMotion.angularVelocity, 0.0) << "it turns through 0, not the long way";
    EXPECT_NEAR(b->topMotion.angularVelocity, -b->topMotion.turningAcceleration * 0.01, 1e-12)
        << "gathering speed at its rate";
    // Three seconds are enough to speed up, brake and settle; the limit on the turning speed has
    // to hold at each step on the way.
    for (int i = 0; i < 300; i++)
    {
        Step();
        EXPECT_GE(b->topMotion.angularVelocity, -b->topMotion.turningSpeed - 1e-12);
    }
    EXPECT_NEAR(b->topMotion.heading, 6.2, 0.01) << "it settles on the bearing, wrapped below a full turn";

    // Modes 1 and 2 snap at once; modes 3 and 4 spin at full speed.
    const struct
    {
        uint32_t mode;
        double expected;
    } modes[] = {{1, 0.0}, {2, 0.0}, {3, 2 * kPi - 0.01 * kPi}, {4, 0.01 * kPi}};
    for (const auto& m : modes)
    {
        SCOPED_TRACE(m.mode);
        b->record.topMode = m.mode;
        // Modes 3 and 4 go on from the target heading of 0 and not from the heading of 1.0. One
        // step turns by 0.01 * kPi; mode 3 goes below 0 and wraps to just under a full turn.
        b->topMotion.targetHeading = 0;
        b->topMotion.heading = 1.0;
        Step();
        EXPECT_NEAR(b->topMotion.heading, m.expected, 1e-6);
    }
}

TEST_F(AirBarrierTest, SmokesOneParticleAStageOnceHurtBelowItsMinimum)
{
    AirBarrierPropertiesResource r = WallRecord();
    r.damageStageFlags[0] = 1;
    AirBarrier* b = One(r);
    ASSERT_NE(b, nullptr);
    Step(100);
    EXPECT_EQ(b->smokeAccumulator, 0.0) << "a barrier at full hit points does not smoke";
    b->hitPoints = 10;
    Step(6);
    // At 10 hit points each step adds 0.16, so six steps give 0.96 and no particle yet. The
    // seventh reaches 1.12, sends one out and keeps 0.12.
    EXPECT_NEAR(b->smokeAccumulator, 0.96, 1e-9);
    Step();
    EXPECT_NEAR(b->smokeAccumulator, 0.12, 1e-9) << "one particle went out and the rest carries over";
}

TEST_F(AirBarrierTest, LaunchBaysWaitTheirIntervalAndTryAgainAfterIt)
{
    AirBarrierPropertiesResource r = WallRecord();
    r.launchFlag = 1, r.launchBayFlags[1] = 1, r.launchInterval = 60.0f;
    AirBarrier* b = One(r);
    ASSERT_NE(b, nullptr);
    // A pool with room for the launch.
    EnemyAircraftList launches;
    b->enemyAircraftList = &launches;
    const AirBarrier::Bay& bay = b->launchBays.bays[1];
    // The clock starts at 100. The first wait is one interval plus a random part of up to another,
    // so the warning begins somewhere from 160 to just under 220.
    EXPECT_GE(bay.warningStart, 100.0 + 60.0);
    EXPECT_LT(bay.warningStart, 100.0 + 120.0);
    EXPECT_DOUBLE_EQ(bay.launchTime - bay.warningStart, 6.0);
    EXPECT_EQ(b->launchBays.bays[0].warningStart, 0.0) << "an unused bay never counts down";

    // In the last tenth of the wait the warning fades in.
    timer.clock = bay.warningStart + 3.0 - timer.FrameDuration();
    Step();
    EXPECT_NEAR(bay.warningFade, 0.5, 1e-6);
    // At its time it launches (or finds no room) and waits a whole interval again.
    timer.clock = bay.launchTime;
    Step();
    // Unlike the first wait, this one has no random part.
    EXPECT_NEAR(bay.warningStart, timer.clock + 60.0, 1e-9);
    EXPECT_EQ(bay.warningFade, 1.0);
}

TEST_F(AirBarrierTest, ARespawnedBarrierFadesInOverTwoSeconds)
{
    AirBarrier* b = One(WallRecord());
    ASSERT_NE(b, nullptr);
    // The fade runs down from 1 to 0 over two seconds, so 100 steps, one second, leave 0.5.
    b->appeared = 0, b->appearanceStart = timer.clock, b->appearanceFade = 1.0;
    Step(100);
    EXPECT_EQ(b->appeared, 0);
    EXPECT_NEAR(b->appearanceFade, 0.5, 1e-9);
    // One step more than the remaining second, so that rounding in the added frame times cannot
    // leave the clock just short of the end.
    Step(101);
    EXPECT_EQ(b->appeared, 1);
    EXPECT_EQ(b->appearanceFade, 0.0);
}

TEST_F(AirBarrierTest, ThePoolHoldsFortyNineAndEmptiesAtTheLevelStart)
{
    ASSERT_TRUE(LoadRecords({WallRecord()}));
    ASSERT_TRUE(MakePool());
    for (int i = 0; i < 49; i++)
        ASSERT_NE(Start(0, i * 10.0, 0, 0), nullptr) << i;
    EXPECT_EQ(Start(0, 0, 0, 0), nullptr);
    EXPECT_TRUE(log.Contains("A new air barrier could not be started."));
    // An unknown resource ID is refused with a message of its own, even while the pool is full.
    EXPECT_FALSE(pool->StartAirBarrierWithResourceID(1234, 0, 0, 0, nullptr));
    EXPECT_TRUE(log.Contains("Could not get air barrier resource index from resource 1234."));
    pool->Empty();
    EXPECT_EQ(pool->numberObjects, 0u);
    EXPECT_NE(Start(0, 0, 0, 0), nullptr) << "every slot is free again";
}

TEST_F(AirBarrierTest, RunningBarriersAllocateNothing)
{
    AirBarrierPropertiesResource r = WallRecord();
    r.spinFlag = 1, r.driftFlag = 1, r.topMode = 5, r.damageStageFlags[0] = 1;
    // So short an interval lets the bays come due several times within the three seconds measured
    // below.
    r.launchFlag = 1, r.launchBayFlags[0] = 1, r.launchInterval = 0.5f;
    ASSERT_TRUE(LoadRecords({r}));
    ASSERT_TRUE(MakePool());
    for (int i = 0; i < 10; i++)
        ASSERT_NE(Start(0, i * 50.0, 0, 0), nullptr);
    // A few steps run before the count is taken, so work done only at the start is not held
    // against the running barriers.
    Step(5);
    const size_t before = AllocationsSoFar();
    for (int i = 0; i < 300; i++)
    {
        Step();
        for (AirBarrierList::Slot* b = pool->firstObject; b != nullptr; b = b->nextInList)
        {
            b->targetX = i, b->targetY = -i;
            // 300 hits of 0.1 take 30 of the 100 hit points, so the barriers outlive the loop and
            // the list is not changed while it is walked.
            b->DamageAirBarrier(0.1, b->bodyX, b->bodyY);
            b->IsColliding(b->bodyX, b->bodyY + 3, nullptr, nullptr, nullptr, nullptr);
        }
    }
    EXPECT_EQ(AllocationsSoFar(), before);
}

TEST_F(AirBarrierTest, GoodyCountsThatWrapOrCannotStartEndTheDrop)
{
    // A range of 65536 is 0 in sixteen bits: no division by it. Four billion
    // goodies: the drop ends when the goody pool refuses, not after four billion tries.
    const struct
    {
        // The range is the maximum less the minimum plus one: 0 to 65535 gives 65536, and 2 to 2
        // gives 1, the ordinary case. Four billion as both limits leaves no choice but that many
        // goodies.
        uint32_t minimum, maximum;
    } cases[] = {{0, 65535}, {4000000000u, 4000000000u}, {2, 2}};
    std::vector<AirBarrierPropertiesResource> records;
    for (const auto& c : cases)
    {
        AirBarrierPropertiesResource r = WallRecord();
        r.goodyFlag = 1, r.goodySlotFlags[0] = 1, r.goodyIDs[0] = 1000;
        r.goodyCountMinimum[0] = c.minimum, r.goodyCountMaximum[0] = c.maximum;
        records.push_back(r);
    }
    ASSERT_TRUE(LoadRecords(records));
    ASSERT_TRUE(MakePool());
    for (uint32_t i = 0; i < records.size(); i++)
    {
        SCOPED_TRACE(cases[i].minimum);
        AirBarrier* b = Start(i, 0, 0, 0);
        ASSERT_NE(b, nullptr);
        // The hit destroys the barrier at once. What matters most is that the call returns,
        // without a division by zero or an endless drop.
        EXPECT_TRUE(b->DamageAirBarrier(1000, 0, 0));
        EXPECT_EQ(b->state, AirBarrier::kDestroyed);
    }
}

TEST_F(AirBarrierTest, ATopWithoutAccelerationStaysWhereItIs)
{
    AirBarrierPropertiesResource r = WallRecord();
    r.topMode = 6, r.topTurningAcceleration = 0.0f;
    AirBarrier* b = One(r);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->topMotion.brakingAngle, 0.0) << "no braking angle from a division by zero";
    // The target lies at 135 degrees, far from the heading of 0, so the top has every reason to
    // turn and stays put only for want of acceleration.
    b->targetX = 100, b->targetY = -100;
    Step(50);
    EXPECT_EQ(b->topMotion.heading, 0.0);
    EXPECT_EQ(b->topMotion.angularVelocity, 0.0);
}

} // namespace
