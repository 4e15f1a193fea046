// The ground unit's paths and its top: where each path type puts the unit
// and how it heads, the roaming and rounded-rectangle paths over time, the
// freeze, the corner radius, degenerate paths and the six top modes.
#include <cmath>
#include <functional>

#include "GroundUnitFixture.h"
#include "ViewTransform.h"

namespace {

using namespace ground_unit_test;

constexpr double kPi = 3.14159265358979323846;
// Where the ellipse's heading formula turns over (a quarter of the way) it is not checked.
constexpr double kNoHeading = 1000.0;

using GroundUnitMotionTest = GroundUnitFixture;

GroundUnitPropertiesResource Moving(uint32_t pathType, float speed)
{
    GroundUnitPropertiesResource r = TankRecord();
    r.pathType = pathType;
    r.speed = speed;
    return r;
}

// The unit at `phase` after one step that starts there (the step adds
// 0.01 x the phase rate first).
void At(GroundUnit& u, double phase)
{
    u.motion.phase = phase - u.motion.phaseRate * 0.01;
    u.Update();
}

TEST_F(GroundUnitMotionTest, PeriodicPathsPutTheUnitWhereThePhaseSays)
{
    struct Case
    {
        const char* what;
        uint32_t type;
        double phase;
        double x, y; // from the origin
        double heading;
    };
    // Path length 200, width 100, angle 0, speed 50 (phase rate 0.125 on the line).
    const Case cases[] = {
        {"line at phase 0: the origin", 2, 0.0, 0, 0, 0},
        {"line at 0.25: half the length ahead", 2, 0.25, 0, 100, 0},
        {"line at 0.75: half the length behind", 2, 0.75, 0, -100, 0},
        {"turning line at 0.25 faces across", 3, 0.25, 0, 100, 0},
        {"ellipse at phase 0: ahead", 4, 0.0, 0, 100, -kPi / 2},
        {"ellipse at 0.25: to the left", 4, 0.25, -50, 0, kNoHeading},
        {"other ellipse at phase 0: ahead", 5, 0.0, 0, 100, kPi / 2},
        {"other ellipse at 0.25: to the right", 5, 0.25, 50, 0, kNoHeading},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GroundUnit& u = Unit(Moving(c.type, 50), 300, 400, 0, 200, 100, 0);
        if (c.type == 2)
        {
            EXPECT_DOUBLE_EQ(u.motion.phaseRate, 0.125);
        }
        At(u, c.phase);
        EXPECT_NEAR(u.x - 300, c.x, 1e-6);
        EXPECT_NEAR(u.y - 400, c.y, 1e-6);
        if (c.type != 3 && c.heading != kNoHeading)
        {
            EXPECT_NEAR(std::remainder(u.heading - c.heading, 2 * kPi), 0.0, 1e-6);
        }
    }
    // The turning line turns once per cycle; the plain line keeps its heading.
    GroundUnit& turning = Unit(Moving(3, 50), 0, 0, 0, 200, 100, 0);
    At(turning, 0.25);
    const double quarter = turning.heading;
    At(turning, 0.5);
    EXPECT_NEAR(turning.heading - quarter, kPi / 2, 1e-9);
}

TEST_F(GroundUnitMotionTest, TheLineShuttleTakesEightSecondsAndMovesAlongItsAngle)
{
    GroundUnit& u = Unit(Moving(2, 50), 0, 0, 0.3, 200, 0, kPi / 2);
    u.motion.phase = 0;
    Step(u, 150); // 1.5 s: phase 0.1875, going out
    EXPECT_NEAR(u.x, 75.0, 1.0) << "along the path angle (+x at pi/2)";
    EXPECT_NEAR(u.y, 0.0, 1e-6);
    EXPECT_NEAR(u.velocityX, 50.0, 1e-9);
    Step(u, 650);
    EXPECT_NEAR(u.x, 0.0, 1.0) << "back at the origin after 8 s";
    EXPECT_DOUBLE_EQ(u.heading, 0.3) << "the placement heading";
}

TEST_F(GroundUnitMotionTest, RoamingToPointsTurnsOnTheSpotThenDrivesInsideTheEllipse)
{
    GroundUnitPropertiesResource r = Moving(6, 40);
    r.roamingTurningSpeed = 90;
    GroundUnit& u = Unit(r, 0, 0, 0, 400, 200, 0);
    bool sawTurn = false, sawDrive = false;
    for (int i = 0; i < 3000; i++)
    {
        const double x = u.x, y = u.y, h = u.heading;
        Step(u);
        if (u.motion.turnRate != 0.0)
        {
            EXPECT_EQ(u.x, x) << "no move while turning";
            EXPECT_EQ(u.y, y);
            sawTurn |= u.heading != h;
        }
        else if (u.x != x || u.y != y)
        {
            sawDrive = true;
            EXPECT_NEAR(std::hypot(u.x - x, u.y - y), 0.4, 1e-6);
        }
        // The targets lie on the rim: the unit never leaves the ellipse.
        EXPECT_LE((u.x * u.x) / (100.0 * 100.0) + (u.y * u.y) / (200.0 * 200.0), 1.06);
    }
    EXPECT_TRUE(sawTurn);
    EXPECT_TRUE(sawDrive);
}

TEST_F(GroundUnitMotionTest, RoamingOnArcsStaysInsideItsRectangleAndTurnsEachWay)
{
    GroundUnit& u = Unit(Moving(7, 60), 0, 0, 0, 400, 400, 0);
    bool left = false, right = false;
    for (int i = 0; i < 6000; i++)
    {
        Step(u);
        left |= u.motion.turnRate < 0;
        right |= u.motion.turnRate > 0;
        EXPECT_LE(std::fabs(u.x), 202.0);
        EXPECT_LE(std::fabs(u.y), 202.0);
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
}

TEST_F(GroundUnitMotionTest, TheRoundedRectangleTimesItsSegmentsAndResumesAfterAFreeze)
{
    // Path length 300, width 200; without a body sprite the corner radius is half the smaller size.
    GroundUnit& plain = Unit(Moving(8, 50), 0, 0, 0, 300, 200, 0);
    EXPECT_DOUBLE_EQ(plain.motion.cornerRadius, 100.0);
    // With a corner radius of 20 (set as a body image larger than it would give).
    GroundUnit& u = Unit(Moving(8, 50), 0, 0, 0, 300, 200, 0);
    u.motion.cornerRadius = 20;
    u.motion.arcAngularSpeed = 50.0 / 20.0;
    u.motion.acrossTime = (200 - 40) / 50.0;
    u.motion.alongTime = (300 - 40) / 50.0;
    u.motion.arcTime = (kPi / 2) / u.motion.arcAngularSpeed;
    for (int k = 0; k < 4; k++)
        u.motion.cornerA[k] = (k == 1 || k == 2) ? 80 : -80, u.motion.cornerB[k] = k < 2 ? 130 : -130;
    Step(u);
    EXPECT_EQ(u.motion.segment, 0u);
    const double start = u.motion.segmentStart;
    EXPECT_NEAR(u.motion.timer - start, 3.2, 1e-9);
    EXPECT_NEAR(u.y, 150.0, 1e-6) << "along the top edge";
    // Through the first straight and into the first arc.
    Step(u, 321);
    EXPECT_EQ(u.motion.segment, 1u);
    EXPECT_NEAR(u.motion.timer - u.motion.segmentStart, (kPi / 2) / 2.5, 1e-9);
    // Frozen for 3 s: the unit goes on from where it stopped.
    const double x = u.x, y = u.y;
    enemies.enemyUnitsFrozen = 1;
    Step(u, 300);
    EXPECT_EQ(u.x, x);
    enemies.enemyUnitsFrozen = 0;
    Step(u);
    EXPECT_EQ(u.motion.segment, 1u);
    EXPECT_LT(std::hypot(u.x - x, u.y - y), 1.0) << "no jump of 3 seconds";
}

TEST_F(GroundUnitMotionTest, APathWithNothingToFollowKeepsTheUnitAtItsOrigin)
{
    for (uint32_t type : {2u, 4u, 6u, 8u})
    {
        SCOPED_TRACE(type);
        GroundUnit& u = Unit(Moving(type, 50), 10, 20, 0, 0, 0, 0);
        Step(u, 100);
        EXPECT_EQ(u.x, 10.0);
        EXPECT_EQ(u.y, 20.0);
        EXPECT_TRUE(std::isfinite(u.heading));
        GroundUnit& slow = Unit(Moving(type, 0), 10, 20, 0, 200, 100, 0);
        Step(slow, 100);
        EXPECT_EQ(slow.x, 10.0);
        EXPECT_EQ(slow.y, 20.0);
    }
}

TEST_F(GroundUnitMotionTest, TheTopTurnsByItsMode)
{
    struct Case
    {
        uint32_t mode;
        std::function<void(const GroundUnit&)> check;
    };
    const Case cases[] = {
        {1, [](const GroundUnit& u) { EXPECT_EQ(u.topHeading, 0.0); }},
        {2, [](const GroundUnit& u) { EXPECT_NEAR(u.topHeading, u.heading, 1e-9); }},
        {3, [](const GroundUnit& u) { EXPECT_NEAR(u.topHeading, 2 * kPi - kPi / 2, 1e-6); }},
        {4, [](const GroundUnit& u) { EXPECT_NEAR(u.topHeading, kPi / 2, 1e-6); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        GroundUnitPropertiesResource r = TankRecord();
        r.topMode = c.mode;
        r.topTurningSpeed = 90;
        GroundUnit& u = Unit(r, 0, 0, 1.0);
        Step(u, 100); // one second at 90 degrees a second
        c.check(u);
    }
    // Following the player just behind it, the top turns the shorter way.
    GroundUnitPropertiesResource r = TankRecord();
    r.topMode = 6;
    r.topTurningSpeed = 90;
    r.topTurningAcceleration = 900;
    GroundUnit& u = Unit(r, 0, 0, 0.2);
    u.topHeading = 0.2;
    u.playerX = 10;
    u.playerY = -1000; // bearing about pi
    Step(u, 5);
    EXPECT_GT(u.topHeading, 0.2) << "clockwise toward pi";
    GroundUnit& v = Unit(r, 0, 0, 0);
    v.topHeading = 6.0;
    v.playerX = -10;
    v.playerY = -1000; // bearing just past pi: from 6.0 the short way is back
    Step(v, 5);
    EXPECT_LT(v.topHeading, 6.0);
}

} // namespace
