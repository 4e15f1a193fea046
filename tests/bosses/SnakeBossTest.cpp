// A snake boss in play: its body laid out at start, the head steering and the
// body dragged behind it, the field's edges, hits on the nearest part or the
// whole body, the death sequence, the target points, and the pool.
#include <cmath>
#include <cstring>

#include "AllocationCounter.h"
#include "RecordTables.h"
#include "SharedWorld.h"
#include "SnakeBossFixture.h"
#include "World.h"

namespace {

using namespace snake_test;

// Defined here because standard C++ has no M_PI. Headings are in radians, with 0 along +y and kPi
// / 2 along +x.
constexpr double kPi = 3.14159265358979323846;

// Starts a single boss in one call. StartOne gives null when loading, pool or start fails, so a
// test has to assert its result before using it.
class SnakeBossTest : public SnakeBossFixture
{
protected:
    // A pool over the records, and one boss at (x, y) heading `heading` that
    // keeps its heading mode until the test changes it.
    SnakeBoss* StartOne(const SnakeBossPropertiesResource& record, double x = 0, double y = 0, double heading = 0)
    {
        // The records have to be loaded before the pool is made over them, and the first failure
        // skips the rest.
        if (!LoadRecords({record}) || !MakePool())
            return nullptr;
        SnakeBoss* boss = Start(0, x, y, heading);
        // The time is far beyond any the test clock reaches, so no new heading mode is drawn.
        // Without it a mode could replace the targetHeading that a test sets by hand.
        if (boss != nullptr)
            boss->motion.nextHeadingModeTime = 1e9;
        return boss;
    }

    static double Distance(double ax, double ay, double bx, double by)
    {
        return std::hypot(ax - bx, ay - by);
    }
};

TEST_F(SnakeBossTest, TheBodyStartsInALineBehindTheHead)
{
    SnakeBoss* boss = StartOne(SerpentRecord(), 100, 200, 0);
    ASSERT_NE(boss, nullptr) << log.Content();
    EXPECT_EQ(boss->state, SnakeBoss::kAlive);
    // The six parts are the head, four units and the tail, and they share the boss's 60 hit points
    // equally, 10 each.
    EXPECT_EQ(boss->damage.partCount, 6u);
    EXPECT_FLOAT_EQ(boss->damage.hitPointsPerPart, 10.0f);
    // The head is 48 long, a unit and the tail 32, no margins.
    EXPECT_DOUBLE_EQ(boss->body.headRearY, 200 - 48.0);
    // With heading 0 the front is at y 200 and the body runs down from there. The head covers 200
    // to 152 and unit 0 covers 152 to 120, centre 136. Unit 3 ends at 200 - 48 - 4 * 32 = 24, and
    // the tail's centre is half a length further on, at 8.
    EXPECT_DOUBLE_EQ(boss->body.headCentreY, 200 - 24.0);
    EXPECT_DOUBLE_EQ(boss->body.units[0].centreY, 200 - 64.0);
    EXPECT_DOUBLE_EQ(boss->body.units[3].rearY, 200 - 176.0);
    EXPECT_DOUBLE_EQ(boss->body.tailCentreY, 200 - 192.0);
    EXPECT_DOUBLE_EQ(boss->body.tailCentreX, 100.0);
    // Target 0 is the head, 1 to 4 the units, 5 the tail, 6 to 9 the head's tentacle slots and 10
    // to 13 the tail's. The slots count as targets even when no tentacle stands in them.
    EXPECT_EQ(boss->targetCount, 14u);
    EXPECT_EQ(boss->tailTarget, 5u);
    EXPECT_EQ(boss->firstTailTentacleTarget, 10u);
    EXPECT_EQ(boss->GetNumberCollisionCircles(), 2u + 1u + 4u);
}

TEST_F(SnakeBossTest, WithoutUnitsTheTailHangsBehindTheHead)
{
    SnakeBossPropertiesResource r = SerpentRecord();
    // With no units the numbers behind the head close up: the tail becomes target 1, the tentacle
    // slots start at 2, and 2 + 8 slots make 10 targets. The tail is attached straight to the
    // head's rear at -48.
    r.unitCount = 0;
    SnakeBoss* boss = StartOne(r);
    ASSERT_NE(boss, nullptr);
    EXPECT_DOUBLE_EQ(boss->body.tailRearY, -48.0 - 32.0);
    EXPECT_EQ(boss->tailTarget, 1u);
    EXPECT_EQ(boss->firstHeadTentacleTarget, 2u);
    EXPECT_EQ(boss->targetCount, 10u);
    EXPECT_EQ(boss->damage.partCount, 2u);
}

TEST_F(SnakeBossTest, TheNameJoinsItsTwoPartsStripped)
{
    struct Case
    {
        const char *name, *suffix, *shown;
    };
    // The space between the parts belongs there only when both have text; a part made of blanks
    // counts as empty.
    const Case cases[] = {{"  Marsh ", " Serpent", "Marsh Serpent"}, {"Marsh", "", "Marsh"}, {"", "Serpent", "Serpent"},
                          {"   ", "  ", ""}};
    ASSERT_TRUE(LoadRecords({SerpentRecord()}));
    ASSERT_TRUE(MakePool());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shown);
        SnakeBossPropertiesResource r = SerpentRecord();
        std::snprintf(r.name, sizeof(r.name), "%s", c.name);
        std::snprintf(r.nameSuffix, sizeof(r.nameSuffix), "%s", c.suffix);
        // The name is built when the properties are loaded into a boss, so the pool's object is
        // used without being started. The record is a local one, and only the images come from the
        // manager.
        SnakeBoss* boss = pool->GetObject(0);
        ASSERT_TRUE(boss->ReloadSnakeBossProperties(&r, manager->GetSnakeBossImages(0)));
        EXPECT_STREQ(boss->displayName, c.shown);
        EXPECT_EQ(boss->hasName, c.shown[0] != 0 ? 1u : 0u);
    }
    // A name that fills its whole field is read no further than the field.
    SnakeBossPropertiesResource full = SerpentRecord();
    // Neither field has a zero byte left, so nothing but the field's size can end the reading. The
    // 255 below also shows that the joined name itself is ended by a zero.
    std::memset(full.name, 'n', sizeof(full.name));
    std::memset(full.nameSuffix, 's', sizeof(full.nameSuffix));
    SnakeBoss* boss = pool->GetObject(0);
    ASSERT_TRUE(boss->ReloadSnakeBossProperties(&full, manager->GetSnakeBossImages(0)));
    EXPECT_EQ(std::strlen(boss->displayName), 255u);
}

TEST_F(SnakeBossTest, TheBodyFollowsTheHeadAtItsLinkLengths)
{
    SnakeBoss* boss = StartOne(SerpentRecord());
    ASSERT_NE(boss, nullptr);
    // A step is a hundredth of a second, so 100 of them make the second in which the boss covers
    // 100 units.
    for (int i = 0; i < 100; i++)
        Step(*boss);
    EXPECT_NEAR(boss->body.frontY, 100.0, 1e-6) << "a second at 100 units a second, straight on";
    EXPECT_NEAR(boss->body.frontX, 0.0, 1e-9);
    // Then a turn to the east: the head swings round, the body follows, and
    // every joint stays one link behind the joint in front.
    boss->motion.targetHeading = kPi / 2;
    // Four seconds give the head time to finish the quarter turn, so that the heading can be
    // compared with its target.
    for (int i = 0; i < 400; i++)
        Step(*boss);
    EXPECT_NEAR(boss->motion.heading, kPi / 2, 1e-3);
    EXPECT_GT(boss->body.frontX, 100.0);
    EXPECT_NEAR(Distance(boss->body.frontX, boss->body.frontY, boss->body.headRearX, boss->body.headRearY), 48.0, 1e-6);
    // The joints are walked from the head's rear to the tail, each rear being the point where the
    // next part hangs. Distances are checked and not positions, because the places depend on how
    // the turn went while the link lengths must not.
    double jointX = boss->body.headRearX, jointY = boss->body.headRearY;
    for (uint32_t k = 0; k < 4; k++)
    {
        EXPECT_NEAR(Distance(jointX, jointY, boss->body.units[k].rearX, boss->body.units[k].rearY), 32.0, 1e-6) << k;
        jointX = boss->body.units[k].rearX;
        jointY = boss->body.units[k].rearY;
    }
    EXPECT_NEAR(Distance(jointX, jointY, boss->body.tailRearX, boss->body.tailRearY), 32.0, 1e-6);
}

TEST_F(SnakeBossTest, BendLimitsHoldEveryPartNearTheOneInFront)
{
    for (uint32_t limited : {1u, 0u})
    {
        SCOPED_TRACE(limited ? "bend limited" : "free body");
        SnakeBossPropertiesResource r = SerpentRecord();
        r.bendLimited = limited;
        // The limits are in degrees, unlike the bearings, so `limit` below converts them.
        r.bendLimitFirst = r.bendLimitLast = 10;
        // The fast turn makes the head whip round, so that a free body bends well past 10 degrees.
        // With a slow turn the unlimited pass might never go beyond the limit and would prove
        // nothing.
        r.maxTurnRate = 720;
        r.turnAcceleration = 100000;
        // StartOne loads its record into the manager and starts record 0, so each pass needs an
        // empty manager for its own record to be that one.
        manager = std::make_unique<SnakeBossManager>();
        sprites = std::make_unique<SpriteManager>();
        ASSERT_TRUE(sprites->Initialize());
        manager->tables = EmptyRecordTables();
        ASSERT_TRUE(manager->Initialize());
        SnakeBoss* boss = StartOne(r);
        ASSERT_NE(boss, nullptr);
        boss->motion.targetHeading = kPi; // a U-turn on the spot
        // The tail's bend is kept apart from the units' because the tail is held to its limit in
        // both passes, the units only when bendLimited is set.
        double largest = 0, tailBend = 0;
        for (int i = 0; i < 60; i++)
        {
            Step(*boss);
            double front = boss->body.headBearing;
            for (uint32_t k = 0; k < 4; k++)
            {
                // The remainder brings the difference into the range from -pi to pi. Bearings of
                // 3.1 and -3.1 are about 0.08 apart and not 6.2, so a part crossing south does not
                // look like a huge bend.
                largest = std::max(largest, std::fabs(std::remainder(boss->body.units[k].bearing - front, 2 * kPi)));
                front = boss->body.units[k].bearing;
            }
            tailBend = std::max(tailBend, std::fabs(std::remainder(boss->body.tailBearing - front, 2 * kPi)));
        }
        const double limit = 10 * kPi / 180;
        if (limited)
            EXPECT_LE(largest, limit + 1e-9);
        else
            EXPECT_GT(largest, limit) << "nothing holds a free body";
        EXPECT_LE(tailBend, limit + 1e-9) << "the tail is always held";
        opened.File()->CloseResourceFile();
    }
}

TEST_F(SnakeBossTest, ABossOutsideTheMapTurnsForTheMiddleUntilItIsBackInside)
{
    // From x 2500 with heading 0 the boss moves along y, so without the turn towards the middle it
    // would never come back inside.
    SnakeBoss* boss = StartOne(SerpentRecord(), 2500, 0, 0);
    ASSERT_NE(boss, nullptr);
    Step(*boss);
    EXPECT_EQ(boss->motion.headingMode, SnakeBoss::kCentring);
    const CollisionZone& centre = world.field.targetFlightBoundary;
    EXPECT_GE(boss->motion.targetX, centre.minX);
    EXPECT_LE(boss->motion.targetX, centre.maxX);
    bool back = false;
    // The loop ends at the first step that leaves the centring mode, so the position checked below
    // is the one at that moment. The limit of 6000 steps, a minute, keeps a boss that never
    // returns from hanging the test.
    for (int i = 0; i < 6000 && !back; i++)
    {
        Step(*boss);
        back = boss->motion.headingMode != SnakeBoss::kCentring;
        if (!back)
        {
            EXPECT_EQ(boss->motion.nextHeadingModeTime, 1e9) << "no mode is drawn meanwhile";
        }
    }
    EXPECT_TRUE(back);
    const CollisionZone& open = world.field.openZone;
    EXPECT_TRUE(boss->body.frontX >= open.minX && boss->body.frontX <= open.maxX) << boss->body.frontX;
}

// Without any turn acceleration there is no ramp to divide by: the boss
// keeps a finite heading and goes straight on.
TEST_F(SnakeBossTest, NoTurnAccelerationLeavesTheHeadingAsItIs)
{
    SnakeBossPropertiesResource r = SerpentRecord();
    // Both ends of the acceleration are zero, so no value between them can bring a ramp back.
    r.turnAccelerationMin = r.turnAcceleration = 0;
    SnakeBoss* boss = StartOne(r);
    ASSERT_NE(boss, nullptr);
    boss->motion.targetHeading = 1.0;
    for (int i = 0; i < 50; i++)
        Step(*boss);
    // A division of zero by zero gives NaN, which would spread through the heading into every
    // position. The heading is then compared exactly, since nothing may have been added to it at
    // all.
    EXPECT_TRUE(std::isfinite(boss->motion.turnRampAngle));
    EXPECT_EQ(boss->motion.heading, 0.0);
    EXPECT_NEAR(boss->body.frontY, 50.0, 1e-6);
}

TEST_F(SnakeBossTest, AHitDamagesTheNearestPartAndDeadPartsStopColliding)
{
    SnakeBoss* boss = StartOne(SerpentRecord());
    ASSERT_NE(boss, nullptr);
    // The tentacle shield is up from the start until the first step finds no tentacle standing.
    // Without this step the hits below would be turned away.
    Step(*boss);
    // Unit 1's centre.
    const double ux = boss->body.units[1].centreX, uy = boss->body.units[1].centreY;
    double cx = 0, cy = 0, r2 = 0;
    ASSERT_TRUE(boss->IsColliding(ux + 3, uy, &cx, &cy, &r2));
    // The collision check hands back the circle's radius squared: 10 * 10 = 100.
    EXPECT_DOUBLE_EQ(r2, 100.0);
    // The result says whether this hit destroyed the boss. The 4 points come off the unit, 10 to
    // 6, and off the whole, 60 to 56.
    EXPECT_FALSE(boss->DamageSnakeBoss(4, ux + 3, uy));
    EXPECT_FLOAT_EQ(boss->damage.units[1].hitPoints, 6.0f);
    EXPECT_FLOAT_EQ(boss->hitPoints, 56.0f);
    EXPECT_EQ(boss->state, SnakeBoss::kDamaged);
    // The unit has 6 points left, so only 6 of the 40 count: the whole goes from 56 to 50, and the
    // surplus is not passed on to other parts.
    EXPECT_FALSE(boss->DamageSnakeBoss(40, ux, uy));
    EXPECT_EQ(boss->damage.units[1].alive, 0u);
    EXPECT_FLOAT_EQ(boss->damage.units[1].hitPoints, 0.0f) << "never below zero";
    EXPECT_FALSE(boss->IsColliding(ux, uy, nullptr, nullptr, nullptr)) << "a dead unit lets shots through";
    // Target numbers are one ahead of unit numbers because the head is target 0, so target 2 is
    // the dead unit 1 and target 1 the live unit 0.
    EXPECT_FALSE(boss->IsTargetActive(2));
    EXPECT_TRUE(boss->IsTargetActive(1));
    // Still the nearest part, it takes the next hit for nothing.
    EXPECT_FALSE(boss->DamageSnakeBoss(5, ux, uy));
    EXPECT_FLOAT_EQ(boss->hitPoints, 50.0f);
}

TEST_F(SnakeBossTest, OnATieTheLaterPartTakesTheHit)
{
    SnakeBoss* boss = StartOne(SerpentRecord());
    ASSERT_NE(boss, nullptr);
    Step(*boss);
    // Halfway between unit 3's centre and the tail's (32 apart): the tail.
    const double x = boss->body.units[3].centreX, y = (boss->body.units[3].centreY + boss->body.tailCentreY) / 2;
    // Both centres are 16 away. Settling equal distances the other way would take the point from
    // unit 3 and leave the tail at 10.
    boss->DamageSnakeBoss(1, x, y);
    EXPECT_FLOAT_EQ(boss->damage.tailHitPoints, 9.0f);
    EXPECT_FLOAT_EQ(boss->damage.units[3].hitPoints, 10.0f);
}

TEST_F(SnakeBossTest, SpreadDamageStrikesEveryPartAlike)
{
    SnakeBossPropertiesResource r = SerpentRecord();
    r.spreadDamage = 1;
    SnakeBoss* boss = StartOne(r);
    ASSERT_NE(boss, nullptr);
    Step(*boss);
    // The 12 points are divided among the six parts, 2 each, so every part goes from 10 to 8 and
    // the whole from 60 to 48. Where the hit lands makes no difference.
    boss->DamageSnakeBoss(12, boss->body.headCentreX, boss->body.headCentreY);
    EXPECT_FLOAT_EQ(boss->damage.headHitPoints, 8.0f);
    EXPECT_FLOAT_EQ(boss->damage.tailHitPoints, 8.0f);
    for (uint32_t k = 0; k < 4; k++)
        EXPECT_FLOAT_EQ(boss->damage.units[k].hitPoints, 8.0f) << k;
    EXPECT_FLOAT_EQ(boss->hitPoints, 48.0f);
}

TEST_F(SnakeBossTest, LiveTentaclesShieldTheBodyButNotFromRamming)
{
    SnakeBoss* boss = StartOne(SerpentRecord());
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->armament.tentacleShield, 1u) << "until the first step has looked at the tentacles";
    EXPECT_FALSE(boss->DamageSnakeBoss(5, boss->body.headCentreX, boss->body.headCentreY));
    Step(*boss);
    EXPECT_EQ(boss->armament.tentacleShield, 0u) << "no tentacle stands";
    // The shield is raised by hand because the test has no tentacles. No step may follow, since a
    // step works the shield out again and would lower it.
    boss->armament.tentacleShield = 1;
    const double x = boss->body.headCentreX, y = boss->body.headCentreY;
    EXPECT_FALSE(boss->IsColliding(x, y, nullptr, nullptr, nullptr));
    EXPECT_FALSE(boss->DamageSnakeBoss(5, x, y));
    EXPECT_FLOAT_EQ(boss->hitPoints, 60.0f);
    EXPECT_FALSE(boss->IsTargetActive(0));
    double cx = 0, cy = 0, s = 0, push = 0;
    // Beside the head, to its right: pushed to the right (east).
    EXPECT_FALSE(boss->IsShipColliding(x + 15, y, 100, &cx, &cy, &s, &push)) << "225 is beyond 100 + 100";
    // The squared distance is compared with the sum of the squared radii: 12 * 12 = 144 is within
    // 100 + 100 = 200. That sum is what comes back in `s`, and it is smaller than the square of
    // the summed radii, 400. The raised shield does not stop this check.
    EXPECT_TRUE(boss->IsShipColliding(x + 12, y, 100, &cx, &cy, &s, &push));
    EXPECT_DOUBLE_EQ(s, 200.0);
    EXPECT_NEAR(push, kPi / 2, 1e-9);
    EXPECT_TRUE(boss->IsShipColliding(x - 12, y, 100, &cx, &cy, &s, &push));
    // The push is a heading away from the body, so a ship on the left is sent west, at -kPi / 2.
    EXPECT_NEAR(push, -kPi / 2, 1e-9);
}

TEST_F(SnakeBossTest, CombinedCircleIndexesRunHeadTailThenUnitByUnit)
{
    SnakeBossPropertiesResource r = SerpentRecord();
    // With two circles on a unit, a unit's number and a circle's index part ways, which one circle
    // per unit would not show.
    r.unitCircles.count = 2;
    r.unitCircles.used[1] = 1;
    r.unitCircles.x[1] = 5;
    SnakeBoss* boss = StartOne(r);
    ASSERT_NE(boss, nullptr);
    // h = 2, t = 1, c = 2: index 5 is the first circle of the second unit.
    double x = 0, y = 0, radius = 0;
    // Index 5 is 2 head circles + 1 tail circle + 1 unit of 2 circles + circle 0. Index 6 below is
    // the same unit's second circle, whose x offset of 5 is simply added because the boss has
    // heading 0.
    ASSERT_TRUE(boss->GetCollisionCircleInformation(5, &x, &y, &radius));
    EXPECT_DOUBLE_EQ(x, boss->body.units[1].centreX);
    EXPECT_DOUBLE_EQ(y, boss->body.units[1].centreY);
    EXPECT_DOUBLE_EQ(boss->GetCollisionCircleX(6), boss->body.units[1].centreX + 5);
    EXPECT_DOUBLE_EQ(boss->GetCollisionCircleY(2), boss->body.tailCentreY);
    EXPECT_EQ(boss->GetNumberCollisionCircles(), 2u + 1u + 8u);
    // The 11 circles have the indexes 0 to 10, so 11 is the first one outside. The function with a
    // result refuses it, and the one that gives a coordinate returns 0.
    EXPECT_FALSE(boss->GetCollisionCircleInformation(11, &x, &y, &radius));
    EXPECT_EQ(boss->GetCollisionCircleX(11), 0.0);
}

TEST_F(SnakeBossTest, TargetPointsNameTheParts)
{
    SnakeBoss* boss = StartOne(SerpentRecord());
    ASSERT_NE(boss, nullptr);
    Step(*boss);
    // The pointers lead to the boss's own fields, so whoever holds one sees the part move or die
    // without asking again.
    EXPECT_EQ(boss->GetXPointer(0), &boss->body.headCentreX);
    EXPECT_EQ(boss->GetYPointer(3), &boss->body.units[2].centreY);
    EXPECT_EQ(boss->GetIsActivePointer(5), &boss->damage.tailAlive);
    EXPECT_DOUBLE_EQ(boss->GetTargetY(5), boss->body.tailCentreY);
    EXPECT_DOUBLE_EQ(boss->GetRadius(0), 18.0) << "the head's far circle edge";
    EXPECT_DOUBLE_EQ(boss->GetRadius(2), 10.0);
    // A tentacle slot without a tentacle, and a number past the last target.
    EXPECT_EQ(boss->GetXPointer(6), nullptr);
    EXPECT_DOUBLE_EQ(boss->GetRadius(6), 32.0);
    EXPECT_FALSE(boss->IsTargetActive(6));
    EXPECT_EQ(boss->GetXPointer(14), nullptr);
    EXPECT_DOUBLE_EQ(boss->GetRadius(14), 0.0);
    EXPECT_FALSE(boss->IsTargetActive(14));
}

TEST_F(SnakeBossTest, PartDamageToDeathRunsTheDyingSequenceAndEndsTheObject)
{
    SnakeBossPropertiesResource r = SerpentRecord();
    r.headFinalExplosion.used = 1; // turns the dying sequence on
    r.dyingDuration = 0.5f;
    SnakeBoss* boss = StartOne(r);
    ASSERT_NE(boss, nullptr);
    Step(*boss);
    // The centres are noted once. They stay right because no step is taken between the hits, and
    // each hit of 10 uses up exactly the part it lands on.
    const double parts[6][2] = {{boss->body.headCentreX, boss->body.headCentreY},
                                {boss->body.units[0].centreX, boss->body.units[0].centreY},
                                {boss->body.units[1].centreX, boss->body.units[1].centreY},
                                {boss->body.units[2].centreX, boss->body.units[2].centreY},
                                {boss->body.units[3].centreX, boss->body.units[3].centreY},
                                {boss->body.tailCentreX, boss->body.tailCentreY}};
    // The first of these hits kills the head, and the boss fights on without it: it is destroyed
    // when its last part goes, whichever that is.
    for (int i = 0; i < 5; i++)
        EXPECT_FALSE(boss->DamageSnakeBoss(10, parts[i][0], parts[i][1])) << i;
    EXPECT_EQ(boss->damage.headAlive, 0u);
    EXPECT_TRUE(boss->DamageSnakeBoss(10, parts[5][0], parts[5][1])) << "the last part destroys the boss";
    EXPECT_EQ(boss->state, SnakeBoss::kDying);
    EXPECT_EQ(pool->FightingCount(), 1u) << "a dying boss still holds the level's fight";
    EXPECT_FALSE(boss->DamageSnakeBoss(10, parts[0][0], parts[0][1])) << "no more damage while dying";
    const double startY = boss->body.frontY;
    int steps = 0;
    // The limit of 200 steps ends the loop even if the dying sequence never does.
    while (boss->state == SnakeBoss::kDying && steps < 200)
    {
        Step(*boss);
        steps++;
    }
    // Half a second at a hundredth per step is 50 steps. The small margin allows for rounding in
    // the summed clock and for the step that notices the end.
    EXPECT_GE(steps, 49);
    EXPECT_LE(steps, 52);
    EXPECT_EQ(boss->state, SnakeBoss::kDestroyed);
    // At full speed the same half second would have covered 50 units.
    EXPECT_LT(boss->body.frontY - startY, 50.0) << "it slows as it dies";
    EXPECT_EQ(pool->FightingCount(), 0u);
    // The end takes one step per stage: destroyed, then inactive, then no longer active. Only
    // after that does the pool's update take the object off its list.
    Step(*boss);
    EXPECT_EQ(boss->state, SnakeBoss::kInactive);
    Step(*boss);
    EXPECT_EQ(boss->active, 0u);
    pool->Update();
    EXPECT_EQ(pool->numberObjects, 0u);
}

TEST_F(SnakeBossTest, WithoutFinalExplosionsOrDyingTimeTheBossGoesAtOnce)
{
    struct Case
    {
        const char* what;
        uint32_t finalExplosion;
        float duration;
        uint32_t stateAfterHit, stateAfterOneStep;
    };
    // Without a final explosion the hit itself destroys the boss, and the dying time of 3 is never
    // used. With one, the boss enters the dying state even for a time of zero and leaves it at the
    // next step.
    const Case cases[] = {{"no final explosion", 0, 3, SnakeBoss::kDestroyed, SnakeBoss::kInactive},
                          {"a dying time of zero", 1, 0, SnakeBoss::kDying, SnakeBoss::kDestroyed}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SnakeBossPropertiesResource r = SerpentRecord();
        // With spread damage one hit of 1000 gives each part about 167 points, far more than its
        // 10, so a single call kills them all.
        r.spreadDamage = 1;
        r.tailFinalExplosion.used = c.finalExplosion;
        r.dyingDuration = c.duration;
        // Goodies over the whole range a count can hold: no range wraps to zero.
        r.goodiesEnabled = 1;
        r.goodyUsed[0] = 1;
        r.goodyCountMin[0] = 0;
        r.goodyCountMax[0] = 0xFFFFFFFFu;
        manager = std::make_unique<SnakeBossManager>();
        sprites = std::make_unique<SpriteManager>();
        ASSERT_TRUE(sprites->Initialize());
        manager->tables = EmptyRecordTables();
        ASSERT_TRUE(manager->Initialize());
        SnakeBoss* boss = StartOne(r);
        ASSERT_NE(boss, nullptr);
        Step(*boss);
        EXPECT_TRUE(boss->DamageSnakeBoss(1000, boss->body.headCentreX, boss->body.headCentreY));
        EXPECT_EQ(boss->state, c.stateAfterHit);
        Step(*boss);
        EXPECT_EQ(boss->state, c.stateAfterOneStep);
        // Dividing the time passed by a duration of zero would give infinity or NaN here.
        EXPECT_TRUE(std::isfinite(boss->damage.dyingProgress));
        opened.File()->CloseResourceFile();
    }
}

TEST_F(SnakeBossTest, ThePoolHoldsFiveBossesAtOnceAndNumbersTheTentacles)
{
    ASSERT_TRUE(LoadRecords({SerpentRecord()}));
    ASSERT_TRUE(MakePool());
    // Six objects are allocated, yet the sixth start below is refused: the limit is one less than
    // the allocation.
    EXPECT_EQ(pool->numberAllocated, 6u);
    SnakeBoss* third = pool->GetObject(3);
    EXPECT_EQ(third->poolIndex, 3u);
    for (uint16_t j = 0; j < 8; j++)
        EXPECT_EQ(third->armament.tentacleIdentifiers[j], 0x3030 + j);
    SnakeBoss* bosses[5] = {};
    for (auto& boss : bosses)
    {
        boss = Start(0, 0, 0, 0);
        ASSERT_NE(boss, nullptr);
    }
    // The pointer starts out as a real boss, so finding null afterwards proves that the refused
    // start wrote to it.
    SnakeBoss* sixth = bosses[0];
    EXPECT_FALSE(pool->StartSnakeBoss(0, 0, 0, 0, &sixth));
    EXPECT_EQ(sixth, nullptr);
    EXPECT_TRUE(log.Contains("A new snake boss could not be started."));
    EXPECT_FALSE(pool->StartSnakeBoss(0, 0, 0, 0, nullptr)) << "the out pointer may be null";

    // An unknown index or ID behaves differently from a full pool: the call fails and the pointer
    // keeps its old value. A caller must therefore go by the result and not by a null pointer.
    SnakeBoss* untouched = bosses[1];
    EXPECT_FALSE(pool->StartSnakeBoss(7, 0, 0, 0, &untouched));
    EXPECT_TRUE(log.Contains("The resource pointer was NULL."));
    EXPECT_FALSE(pool->StartSnakeBossWithResourceID(1099, 0, 0, 0, &untouched));
    EXPECT_TRUE(log.Contains("Could not get snake boss resource index from resource 1099."));
    EXPECT_EQ(untouched, bosses[1]);

    // One destroyed, its slot is free again once the list has unlinked it.
    bosses[2]->PreDestroy();
    // PreDestroy only begins the removal. The boss leaves the list during the updates that follow,
    // and each is given a later clock.
    for (int i = 0; i < 3; i++)
    {
        timer.clock += 0.01;
        pool->Update();
    }
    EXPECT_EQ(pool->numberObjects, 4u);
    SnakeBoss* again = nullptr;
    EXPECT_TRUE(pool->StartSnakeBossWithResourceID(1000, 0, 0, 0, &again));
    EXPECT_NE(again, nullptr);
    pool->Empty();
    EXPECT_EQ(pool->numberObjects, 0u);
}

TEST_F(SnakeBossTest, NothingIsAllocatedWhileBossesFightAndDie)
{
    SnakeBossPropertiesResource r = SerpentRecord();
    // With a final explosion the first boss goes through the dying sequence, so that part of its
    // life is counted for allocations too.
    r.headFinalExplosion.used = 1;
    r.spreadDamage = 1;
    r.smokeParticleID[0] = 1;
    r.trailParticleID[6] = 1;
    ASSERT_TRUE(LoadRecords({r}));
    ASSERT_TRUE(MakePool());
    PlacePlayer(300, 300);
    SnakeBoss* first = Start(0, 0, 0, 0);
    SnakeBoss* second = Start(0, 500, 0, kPi);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // One update runs before the count is taken, so whatever the first update sets up is not held
    // against the fight. It also lets the shields drop before the first hit.
    pool->UpdateWithPlayer(true, 300, 300);
    const size_t before = AllocationsSoFar();
    for (int i = 0; i < 1500; i++)
    {
        timer.clock += 0.01;
        world.field.ClearSectors();
        // A hit of 4 every 50 steps uses up the 60 hit points after about 15 hits, near step 700,
        // which leaves about half the run for dying and leaving the list. The later hits still go
        // to the same pool object and have nothing left to damage.
        if (i % 50 == 0)
            first->DamageSnakeBoss(4, first->body.units[1].centreX, first->body.units[1].centreY);
        pool->UpdateWithPlayer(true, 300, 300);
    }
    // The counts must be equal over the whole run, so a single allocation in any step, hit or
    // death fails the test.
    EXPECT_EQ(AllocationsSoFar(), before);
    EXPECT_EQ(first->active, 0u) << "the first died on the way";
    EXPECT_EQ(second->active, 1u);
}

} // namespace
