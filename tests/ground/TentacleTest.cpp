// The tentacle's life: the chain's layout and how its segments turn, bend and
// follow the boss, hits and damaged segments, collisions, smoke, the frozen
// time, the tip turret, and no allocation while it plays.
#include <cmath>
#include <functional>

#include "AllocationCounter.h"
#include "SharedWorld.h"
#include "TentacleFixture.h"
#include "World.h"

namespace {

using namespace tentacle_test;

using TentacleTest = TentacleFixture;

constexpr double kPi = 3.14159265358979323846;

double Wrapped(double a)
{
    a = std::fmod(a, 2 * kPi);
    return a < -kPi ? a + 2 * kPi : a > kPi ? a - 2 * kPi : a;
}

TEST_F(TentacleTest, ATargetStraightAheadKeepsTheChainStraightOneBehindTurnsEverySegmentTheShorterWay)
{
    ASSERT_TRUE(LoadTentacleRecords({ArmRecord()}));
    Tentacle ahead, behind;
    Start(ahead);
    Start(behind);
    ahead.SetTarget(0, 1000, 0, 0);
    behind.SetTarget(-5, -1000, 0, 0); // a little to the left of straight behind
    for (int step = 0; step < 30; step++)
    {
        Step(ahead);
        Step(behind);
    }
    for (uint32_t i = 0; i < 12; i++)
    {
        EXPECT_NEAR(ahead.segments[i].heading, 0.0, 1e-6);
        EXPECT_NEAR(ahead.segments[i].x, 0.0, 1e-4);
        EXPECT_NEAR(ahead.segments[i].y, 16.0 * i, 1e-3);
        EXPECT_LT(behind.segments[i].angularVelocity, 0.0f) << "segment " << i << " turns left";
    }
    EXPECT_NEAR(ahead.tipY, 16.0 * 12, 1e-3);
}

TEST_F(TentacleTest, NoJointBendsBeyondItsLimitEvenWhenTheTargetJumps)
{
    TentaclePropertiesResource fast = ArmRecord();
    fast.rootTurningSpeed = fast.tipTurningSpeed = 720;
    fast.rootTurningAcceleration = fast.tipTurningAcceleration = 7200;
    ASSERT_TRUE(LoadTentacleRecords({fast}));
    Tentacle tentacle;
    Start(tentacle);
    double worst = 0;
    for (int step = 0; step < 300; step++)
    {
        if (step % 50 == 0) // the target jumps about the boss
            tentacle.SetTarget(150 * std::sin(step * 2.1), 150 * std::cos(step * 1.3), 0, 0);
        Step(tentacle);
        for (uint32_t i = 1; i < 12; i++)
        {
            const double bend = std::fabs(Wrapped(tentacle.segments[i].heading - tentacle.segments[i - 1].heading));
            const double limit = (30 + 30 * i / 11.0) * kDegree;
            worst = std::max(worst, bend - limit);
        }
    }
    EXPECT_LE(worst, 1e-5);
}

TEST_F(TentacleTest, TheFirstSegmentTurnsWithTheBoss)
{
    TentaclePropertiesResource passive = ArmRecord();
    passive.firstSegmentAims = 0;
    ASSERT_TRUE(LoadTentacleRecords({passive, ArmRecord()}));
    struct Case
    {
        const char* what;
        uint32_t id;
        bool followsOnly;
    };
    for (const Case& c : {Case{"first segment not aiming", 1000, true}, Case{"first segment aiming", 1001, false}})
    {
        SCOPED_TRACE(c.what);
        Tentacle tentacle;
        Start(tentacle, c.id);
        tentacle.SetTarget(300, 50, 0, 0); // off to the right
        Step(tentacle, 0);
        const double before = tentacle.segments[0].heading;
        Tick();
        // The boss turns by 10 degrees: the layout turns the first segment with it.
        tentacle.UpdateProperties(0, 0, 0, 0, 10 * kDegree, 0);
        EXPECT_NEAR(tentacle.segments[0].heading - before, 10 * kDegree, 1e-5);
        tentacle.Update();
        for (int step = 0; step < 50; step++)
            Step(tentacle, 10 * kDegree);
        if (c.followsOnly)
        {
            EXPECT_NEAR(tentacle.segments[0].heading, before + 10 * kDegree, 1e-5);
        }
        else
        {
            EXPECT_GT(tentacle.segments[0].heading, before + 20 * kDegree) << "it turns toward the target itself";
        }
    }
}

TEST_F(TentacleTest, HitsDamageSegmentsByTheHitPointsLost)
{
    ASSERT_TRUE(LoadTentacleRecords({ArmRecord()}));
    // Twelve segments, 100 hit points: the damaged count after one hit leaving `left`.
    const struct
    {
        float left;
        uint32_t damaged;
    } cases[] = {{80, 0}, {75.5f, 0}, {75, 1}, {50.5f, 1}, {50, 2}, {25, 3}, {0.5f, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.left);
        Tentacle tentacle;
        Start(tentacle);
        Step(tentacle);
        // A hit beside segment 7's centre.
        const double hitX = tentacle.segments[7].centreX + 3, hitY = tentacle.segments[7].centreY;
        EXPECT_FALSE(tentacle.DamageTentacle(100 - c.left, hitX, hitY));
        EXPECT_EQ(tentacle.state, static_cast<uint32_t>(Tentacle::kHit));
        uint32_t damaged = 0;
        for (const Tentacle::Segment& segment : tentacle.segments)
            damaged += segment.damaged;
        EXPECT_EQ(damaged, c.damaged);
        if (c.damaged > 0)
        {
            EXPECT_EQ(tentacle.segments[7].damaged, 1u) << "the first is the one nearest the hit";
        }
    }
}

TEST_F(TentacleTest, AHitToExactlyNoHitPointsDestroysItAndTheTestPoseIgnoresHits)
{
    ASSERT_TRUE(LoadTentacleRecords({ArmRecord()}));
    Tentacle tentacle, posed;
    Start(tentacle);
    Start(posed);
    Step(tentacle);
    EXPECT_FALSE(tentacle.DamageTentacle(40, 0, 10));
    EXPECT_TRUE(tentacle.DamageTentacle(60, 0, 10));
    EXPECT_EQ(tentacle.state, static_cast<uint32_t>(Tentacle::kInactive));
    EXPECT_FALSE(tentacle.DamageTentacle(1, 0, 10)) << "no more hits";
    Step(tentacle);
    EXPECT_EQ(tentacle.active, 0) << "the next update ends it";

    posed.TestCollision();
    Step(posed);
    EXPECT_FALSE(posed.DamageTentacle(500, 0, 10));
    EXPECT_EQ(posed.hitPoints, 100.0f);
    EXPECT_FALSE(posed.IsColliding(posed.segments[3].centreX, posed.segments[3].centreY, nullptr, nullptr));
}

TEST_F(TentacleTest, CollisionCirclesAndTheBounce)
{
    ASSERT_TRUE(LoadTentacleRecords({ArmRecord()}));
    Tentacle tentacle;
    Start(tentacle);
    tentacle.SetTarget(0, 1000, 0, 0);
    Step(tentacle); // straight up +y: joints at 16 i, centres at 16 i + 8, tip at 192
    double cx = 0, cy = 0, heading = 0;
    EXPECT_TRUE(tentacle.IsColliding(2, 190, &cx, &cy));
    EXPECT_EQ(cy, 192.0) << "the tip circle is tested first";
    EXPECT_TRUE(tentacle.IsColliding(-3, 41, &cx, &cy));
    EXPECT_EQ(cy, 40.0);
    EXPECT_FALSE(tentacle.IsColliding(7, 40, nullptr, nullptr));
    // The ship's radius does not widen the circles; it bounces off square to the segment, toward its side.
    EXPECT_FALSE(tentacle.IsShipColliding(7, 40, 50, nullptr, nullptr, &heading));
    EXPECT_TRUE(tentacle.IsShipColliding(4, 40, 10, &cx, &cy, &heading));
    EXPECT_NEAR(heading, kPi / 2, 1e-6) << "the ship on the right goes right";
    EXPECT_TRUE(tentacle.IsShipColliding(-4, 40, 10, &cx, &cy, &heading));
    EXPECT_NEAR(heading, -kPi / 2, 1e-6);
    EXPECT_EQ(tentacle.GetCollisionCircleX(12), 0.0);
    EXPECT_EQ(tentacle.GetCollisionCircleY(12), 0.0);
    EXPECT_EQ(tentacle.GetCollisionCircleY(2), 40.0);
    EXPECT_EQ(tentacle.GetCollisionCircleR(), 6.0);
    // It stands in the grid as one large unit of its identifier, around its whole length.
    uint32_t entries = 0;
    for (uint32_t column = 0; column < Collisions::kSectorsPerAxis; column++)
        for (uint32_t row = 0; row < Collisions::kSectorsPerAxis; row++)
            for (const CollisionEntry* e = world.field.Sector(column, row).firstEntry; e != nullptr; e = e->link)
                entries += e->family == Tentacle::kCollisionFamily && e->index == 0x2005;
    EXPECT_GT(entries, 0u);
    EXPECT_NEAR(tentacle.boundingRadius, (192 + 16) / 2.0 + 4 * 6, 1e-3);
}

TEST_F(TentacleTest, WhileFrozenTheChainOnlyFollowsTheBoss)
{
    TentaclePropertiesResource armed = ArmRecord();
    armed.turretFlag = 1, armed.turretID = kTipTurret;
    ASSERT_TRUE(LoadTentacleRecords({armed}));
    Tentacle tentacle;
    Start(tentacle);
    tentacle.SetTarget(-200, 0, 0, 0);
    for (int step = 0; step < 10; step++)
        Step(tentacle);
    ASSERT_FALSE(tentacle.DamageTentacle(50, 0, 20)); // two damaged segments smoke
    // The time-stop freezes turrets and tentacles together.
    enemies.enemyUnitsFrozen = 1;
    float headings[12];
    for (uint32_t i = 0; i < 12; i++)
        headings[i] = tentacle.segments[i].heading;
    const float gun = tentacle.turret.gunHeading;
    const uint16_t particles = particleList->numberObjects;
    const size_t shots = Live().size();
    for (int step = 0; step < 50; step++)
        Step(tentacle, 0, step * 2.0, 0);
    for (uint32_t i = 0; i < 12; i++)
        EXPECT_EQ(tentacle.segments[i].heading, headings[i]);
    EXPECT_NEAR(tentacle.segments[0].x, 98.0, 1e-4) << "the chain follows the boss";
    EXPECT_EQ(tentacle.turret.gunHeading, gun) << "the tip turret is not updated";
    EXPECT_EQ(particleList->numberObjects, particles);
    EXPECT_EQ(Live().size(), shots);
    enemies.enemyUnitsFrozen = 0;
    for (int step = 0; step < 20; step++)
        Step(tentacle);
    EXPECT_GT(particleList->numberObjects, particles) << "smoking again";
}

TEST_F(TentacleTest, TheRootTheJointsTheTipAndItsTurretLieOnOneChain)
{
    TentaclePropertiesResource offset = ArmRecord();
    offset.rootX = 10, offset.rootY = 5;     // right of and ahead of the mounting point
    offset.turretX = 0, offset.turretY = 4;  // beyond the tip
    offset.turretFlag = 1, offset.turretID = kTipTurret;
    ASSERT_TRUE(LoadTentacleRecords({offset}));
    Tentacle tentacle;
    Start(tentacle, 1000, kPi / 2); // the boss faces +x: its right is -y
    tentacle.SetTarget(10000, 90, 0, 0); // straight on
    Tick();
    tentacle.UpdateProperties(100, 100, 0, 0, kPi / 2, 0);
    tentacle.Update();
    EXPECT_NEAR(tentacle.rootX, 105, 0.02); // the tables' sines and cosines
    EXPECT_NEAR(tentacle.rootY, 90, 0.02);
    EXPECT_NEAR(tentacle.root.x, tentacle.rootX, 1e-4);
    EXPECT_EQ(tentacle.segments[0].x, tentacle.rootX);
    EXPECT_EQ(tentacle.segments[0].y, tentacle.rootY);
    EXPECT_NEAR(tentacle.tipX, 105 + 16 * 12, 0.02);
    EXPECT_NEAR(tentacle.tip.x, tentacle.tipX, 1e-3);
    EXPECT_NEAR(tentacle.turret.x, 105 + 16 * 12 + 4, 0.02);
    EXPECT_NEAR(tentacle.turret.y, tentacle.tipY, 0.02);
    EXPECT_EQ(tentacle.turret.state, static_cast<uint32_t>(Turret::kActive));
    // Destroyed, the tip turret vanishes with it.
    tentacle.Destroy();
    EXPECT_EQ(tentacle.turret.state, static_cast<uint32_t>(Turret::kInactive));
}

// A tentacle whose record gives it no hit points stays out of the grid and
// the first hit destroys it; segments that cannot accelerate have no braking
// angle to divide by and keep their headings.
TEST_F(TentacleTest, NoHitPointsAndNoAccelerationAreHarmless)
{
    TentaclePropertiesResource frail = ArmRecord();
    frail.hitPointFlag = 0;
    TentaclePropertiesResource stiff = ArmRecord();
    stiff.rootTurningAcceleration = stiff.tipTurningAcceleration = 0;
    ASSERT_TRUE(LoadTentacleRecords({frail, stiff}));
    Tentacle weak, rigid;
    Start(weak, 1000);
    Start(rigid, 1001);
    EXPECT_EQ(weak.noHitPoints, 1u);
    EXPECT_TRUE(weak.DamageTentacle(0.5, 0, 10));
    rigid.SetTarget(-300, 0, 0, 0);
    for (int step = 0; step < 20; step++)
        Step(rigid);
    for (uint32_t i = 0; i < 12; i++)
    {
        EXPECT_EQ(rigid.segments[i].brakingAngle, 0.0f);
        EXPECT_EQ(rigid.segments[i].heading, 0.0f) << i;
    }
}

TEST_F(TentacleTest, PlayAllocatesNothing)
{
    TentaclePropertiesResource armed = ArmRecord();
    armed.turretFlag = 1, armed.turretID = kTipTurret;
    ASSERT_TRUE(LoadTentacleRecords({armed}));
    Tentacle tentacle;
    Start(tentacle);
    tentacle.SetTarget(-120, 40, 0, 0);
    Step(tentacle);
    const size_t before = AllocationsSoFar();
    for (int step = 0; step < 300; step++)
    {
        if (step % 60 == 0)
            tentacle.DamageTentacle(10, tentacle.tipX, tentacle.tipY);
        Step(tentacle, step * 0.01, step, 0);
        list->Update();
    }
    EXPECT_EQ(AllocationsSoFar(), before);
}

} // namespace
