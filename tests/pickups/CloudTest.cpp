// The cloud and its pool: the drift and the turn back at the edge zone, the
// two ways of wandering, spin, animation, size, and the pool's fixed slots.
#include <cmath>

#include "AllocationCounter.h"
#include "CloudFixture.h"
#include "Logger.h"
#include "SharedWorld.h"
#include "SpriteImage.h"
#include "World.h"

namespace {

using namespace cloud_test;

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

using CloudTest = CloudFixture;

TEST_F(CloudTest, DriftsOnItsHeadingAndTurnsBackOnlyWhenLeavingTheEdgeZone)
{
    // Equal minimum and maximum speeds leave no random choice. A step is 0.01 s, so 100 steps at
    // speed 100 cover 100 units.
    CloudPropertiesResource r = PlainRecord();
    r.minimumSpeed = r.maximumSpeed = 100;
    Prepare({r});
    Cloud* cloud = Start(0, 0, 0);
    ASSERT_NE(cloud, nullptr);
    EXPECT_TRUE(cloud->objectActive);
    // Heading 0 points along +y and grows towards +x, so x moves by the sine and y by the cosine.
    // Heading and target are set together so that no turn is left over to bend the path.
    cloud->heading = cloud->targetHeading = static_cast<float>(kPi / 2); // along +x
    Step(100);
    EXPECT_NEAR(cloud->x, 100.0, 0.1);
    EXPECT_NEAR(cloud->y, 0.0, 0.1);
    EXPECT_FLOAT_EQ(cloud->sprite.x, cloud->x);

    const CollisionZone& inner = world.field.edgeZone;
    // The positions below are built from this zone, which must lie 768 units inside the field on
    // its sides.
    ASSERT_NEAR(inner.maxX, world.field.fieldMaxX - 768, 1e-9);
    ASSERT_NEAR(inner.minY, world.field.fieldMinY + 768, 1e-9);
    // At 60 degrees both sine and cosine are positive and unequal, so a mirror about the wrong
    // axis gives a different heading.
    const double h = kPi / 3;
    struct Case
    {
        const char* what;
        double x, y, heading, after;
    };
    // A side edge maps heading a to 2 pi - a, and the top or bottom maps it to pi - a. The results
    // are not wrapped: at the corner 60 degrees becomes 300 and then -120, which points left and
    // down.
    const Case cases[] = {
        {"past the right edge heading right: 2 pi - h", inner.maxX + 5, 0, h, kTwoPi - h},
        {"past the right edge heading left: kept", inner.maxX + 5, 0, kTwoPi - h, kTwoPi - h},
        {"past the left edge heading left: 2 pi - h", inner.minX - 5, 0, -h, kTwoPi + h},
        {"past the top heading up: pi - h", 0, inner.maxY + 5, h, kPi - h},
        {"past the bottom heading down: pi - h", 0, inner.minY - 5, kPi - h, h},
        {"past the bottom heading up: kept", 0, inner.minY - 5, h, h},
        {"past a corner heading out: both", inner.maxX + 5, inner.maxY + 5, h, kPi - (kTwoPi - h)},
        {"inside: kept", 0, 0, h, h},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        cloud->x = static_cast<float>(c.x);
        cloud->y = static_cast<float>(c.y);
        cloud->heading = cloud->targetHeading = static_cast<float>(c.heading);
        // At speed 100 one step moves 1 unit, so a cloud placed 5 units outside is still outside
        // afterwards and the turn cannot depend on whether it moves first.
        Step();
        EXPECT_NEAR(cloud->heading, c.after, 1e-5);
        // The target must be mirrored too, or the cloud would steer back towards the edge it has
        // just left.
        EXPECT_EQ(cloud->heading, cloud->targetHeading);
    }
}

TEST_F(CloudTest, WithoutWanderingItBouncesBetweenTheEdgesForEver)
{
    CloudPropertiesResource r = PlainRecord();
    // At speed 400 a step covers 4 units, which is where the 4.01 below comes from, with 0.01 for
    // rounding.
    r.minimumSpeed = r.maximumSpeed = 400;
    Prepare({r});
    Cloud* cloud = Start(0, 0, 0);
    ASSERT_NE(cloud, nullptr);
    const CollisionZone& inner = world.field.edgeZone;
    double lowX = 0, highX = 0, lowY = 0, highY = 0;
    for (int second = 0; second < 300; second++)
    {
        Step(100);
        lowX = std::min<double>(lowX, cloud->x), highX = std::max<double>(highX, cloud->x);
        lowY = std::min<double>(lowY, cloud->y), highY = std::max<double>(highY, cloud->y);
    }
    EXPECT_TRUE(cloud->objectActive) << "a cloud never ends by itself";
    // It overshoots the zone by at most one step's travel.
    EXPECT_GE(lowX, inner.minX - 4.01);
    EXPECT_LE(highX, inner.maxX + 4.01);
    EXPECT_GE(lowY, inner.minY - 4.01);
    EXPECT_LE(highY, inner.maxY + 4.01);
    // A cloud that has just turned may still be outside the zone. If the turn ignored its
    // direction, it would be mirrored again at the next step and jitter at the edge.
    EXPECT_GT(highX - lowX, 1000) << "it crosses the map rather than sticking at an edge";
}

TEST_F(CloudTest, WanderingJumpsAtOnceOrTurnsAndThenWaitsTheInterval)
{
    CloudPropertiesResource jumps = PlainRecord();
    jumps.minimumSpeed = jumps.maximumSpeed = 10;
    jumps.wanderFlag = 1;
    jumps.instantTurnFlag = 1;
    // Equal limits fix the size of the change and of the wait, so only the side it turns to can
    // vary. That is why the checks below take absolute differences.
    jumps.minimumHeadingChange = 30, jumps.maximumHeadingChange = 30;
    jumps.minimumWanderInterval = jumps.maximumWanderInterval = 2;
    CloudPropertiesResource turns = jumps;
    turns.instantTurnFlag = 0;
    turns.minimumTurnRate = turns.maximumTurnRate = 10; // degrees a second: 3 s per change
    Prepare({jumps, turns});

    Cloud* a = Start(0, 0, 0);
    ASSERT_NE(a, nullptr);
    const double before = a->heading;
    Step(); // the first update takes the first change
    const double first = a->heading;
    EXPECT_EQ(a->heading, a->targetHeading);
    EXPECT_NEAR(a->nextChangeTime, timer.clock + 2, 1e-3);
    EXPECT_NEAR(std::fabs(first - before), 30 * kPi / 180, 1e-4) << "a jump of 30 degrees at once";
    // These 1.5 s stay inside the 2 s wait. The next 100 steps reach 2.5 s, past the second change
    // but before a third.
    Step(150);
    EXPECT_EQ(a->heading, static_cast<float>(first)) << "no other change within the interval";
    const float firstWait = a->nextChangeTime;
    Step(100);
    // The tolerance of 0.02 is two steps, since a change can only happen on an update and not
    // exactly at its due time.
    EXPECT_NEAR(a->nextChangeTime, firstWait + 2, 0.02) << "the second jump 2 s after the first";

    Cloud* b = Start(1, 0, 0);
    ASSERT_NE(b, nullptr);
    Step();
    const double target = b->targetHeading;
    EXPECT_NE(b->heading, b->targetHeading);
    // The first step may already have turned the cloud by 0.1 degree, about 0.0017 radians, which
    // the tolerance covers.
    EXPECT_NEAR(std::fabs(target - b->heading), 30 * kPi / 180, 0.01);
    // After 251 steps at 10 degrees a second it has turned about 25 of the 30 degrees. After 311
    // it would have passed 30, so it must stop exactly on the target.
    Step(250);
    EXPECT_NE(b->heading, b->targetHeading) << "still turning after 2.5 s";
    Step(60);
    EXPECT_EQ(b->heading, static_cast<float>(target)) << "arrived within 3.1 s";
    const float waitUntil = b->nextChangeTime;
    // Arrival comes at about 3 s, so the wait ends near 5 s, some 1.9 s from now. Counted from the
    // start of the turn, it would have ended at 2 s.
    EXPECT_GT(waitUntil, timer.clock + 1.3) << "the interval counts from the arrival";
}

TEST_F(CloudTest, SpinAnimationAndSizeFollowTheRecord)
{
    CloudPropertiesResource spinning = PlainRecord();
    spinning.spinFlag = 1;
    spinning.minimumSpinRate = 300, spinning.maximumSpinRate = 600;
    spinning.randomSpinDirectionFlag = 1;
    CloudPropertiesResource animated = PlainRecord();
    animated.spriteImageID = kAnimatedSheet;
    animated.scalePercent = 200;
    animated.redPercent = 50, animated.shadowIntensityPercent = 25;
    Prepare({spinning, animated});

    int clockwise = 0, counter = 0;
    // With even odds for both directions, twenty starts all going the same way would happen about
    // twice in a million runs.
    for (int i = 0; i < 20; i++)
    {
        Cloud* cloud = Start(0, 0, 0);
        ASSERT_NE(cloud, nullptr);
        (cloud->spinRate > 0 ? clockwise : counter)++;
        EXPECT_GE(std::fabs(cloud->spinRate), 300 * kPi / 180 - 1e-4);
        EXPECT_LE(std::fabs(cloud->spinRate), 600 * kPi / 180 + 1e-4);
        EXPECT_EQ(cloud->sprite.animating, 0) << "a one-frame image does not animate";
        // Even the slowest spin, 300 degrees a second, turns 450 degrees in 1.5 s, so the rotation
        // wraps at least once in either direction.
        for (int s = 0; s < 150; s++)
        {
            Step();
            ASSERT_GE(cloud->rotation, 0.0f);
            // The upper bound is exclusive. A tiny negative angle plus 2 pi can round to exactly 2
            // pi in a float, which would fail here.
            ASSERT_LT(cloud->rotation, static_cast<float>(kTwoPi));
            ASSERT_EQ(cloud->sprite.angle, cloud->rotation);
        }
        // The cloud leaves the pool at the next update, so the rounds do not pile up in its slots.
        cloud->objectActive = false;
        Step();
    }
    EXPECT_GT(clockwise, 0);
    EXPECT_GT(counter, 0);

    SpriteImage* sheet = manager->GetCloudImage(1);
    ASSERT_NE(sheet, nullptr);
    // This changes the image the manager holds, so it affects the clouds started from here on.
    sheet->loopFormat = 1; // back and forth: a random start direction
    int forward = 0, backward = 0;
    for (int i = 0; i < 20; i++)
    {
        Cloud* cloud = Start(1, 0, 0);
        ASSERT_NE(cloud, nullptr);
        EXPECT_EQ(cloud->sprite.animating, 1);
        EXPECT_GE(cloud->sprite.framePosition, sheet->firstFrame);
        EXPECT_LE(cloud->sprite.framePosition, sheet->lastFrame);
        (cloud->sprite.frameDirection > 0 ? forward : backward)++;
        EXPECT_FLOAT_EQ(cloud->scale, 2.0f);
        // The record's 200 percent doubles both halves. The radius is the distance from centre to
        // corner, which holds at any rotation: doubled halves of 8 and 6 would give 10.
        const double hw = 2 * sheet->halfScaledFrameWidth, hh = 2 * sheet->halfScaledFrameHeight;
        EXPECT_NEAR(cloud->radius, std::sqrt(hw * hw + hh * hh), 1e-4) << "culled with twice the radius";
        EXPECT_FLOAT_EQ(cloud->red, 0.5f);
        EXPECT_FLOAT_EQ(cloud->shadowIntensity, 0.25f);
        cloud->objectActive = false;
        Step();
    }
    EXPECT_GT(forward, 0);
    EXPECT_GT(backward, 0);
    // With this format the start direction is no longer random, so a single cloud is enough.
    sheet->loopFormat = 2;
    Cloud* backwards = Start(1, 0, 0);
    ASSERT_NE(backwards, nullptr);
    EXPECT_EQ(backwards->sprite.frameDirection, -1.0);
}

TEST_F(CloudTest, ACloudWithoutItsImageMovesAndHasNoSize)
{
    CloudPropertiesResource r = PlainRecord();
    r.spriteImageID = 55555;
    r.minimumSpeed = r.maximumSpeed = 50;
    Prepare({r});
    Cloud* cloud = Start(0, 0, 0);
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->image, nullptr);
    EXPECT_EQ(cloud->radius, 0.0f);
    Step(100);
    // The start heading is left as it came, so only the distance travelled is known: 50 units in
    // one second.
    EXPECT_NEAR(std::hypot(cloud->x, cloud->y), 50.0, 0.1);
    const ViewTransform view;
    cloud->Draw(view); // draws nothing, touches no image
    cloud->DrawShadow(view);
}

TEST_F(CloudTest, ThePoolFillsUpAndStartsAndStepsWithoutAllocating)
{
    Prepare({PlainRecord()});
    // The pointer holds its own address as a marker that is not null and is never dereferenced. It
    // tells a pointer left alone from one that was cleared.
    Cloud* out = reinterpret_cast<Cloud*>(&out);
    // Only one record is loaded, so index 0 is the only valid one.
    EXPECT_FALSE(pool->StartCloud(1, 0, 0, &out));
    EXPECT_EQ(out, reinterpret_cast<Cloud*>(&out)) << "a bad index leaves the caller's pointer";
    EXPECT_TRUE(log.Contains("The resource pointer was NULL."));
    EXPECT_FALSE(pool->StartCloudWithResourceID(1050, 0, 0, &out));
    EXPECT_TRUE(log.Contains("Could not get cloud resource index from resource 1050."));
    EXPECT_TRUE(pool->StartCloudWithResourceID(1000, 0, 0, &out));
    ASSERT_NE(out, nullptr);
    out->objectActive = false;
    // This also empties the pool, which the count of successful starts below relies on.
    Step();
    EXPECT_EQ(pool->numberObjects, 0u) << "a switched-off cloud leaves at the next update";

    // The trace log is off while counting, as in a game without log files.
    size_t during = 0;
    uint32_t started = 0;
    {
        // The saved logger comes back at the end of this block, and the log checks after it need
        // that.
        SavedGlobals logOff(Logger::logger);
        Logger::logger = nullptr;
        const size_t before = AllocationsSoFar();
        // Five starts more than there are slots, so the refused ones are counted for allocations
        // too.
        for (int i = 0; i < CloudList::kCapacity + 5; i++)
            started += Start(0, 10.0 * i, 0) != nullptr ? 1 : 0;
        Step(100);
        // Read before the block ends, so that neither the checks nor the returning logger can add
        // to the count.
        during = AllocationsSoFar() - before;
    }
    EXPECT_EQ(started, CloudList::kCapacity - 1u) << "a pool holds one object fewer than its slots";
    // The earlier refusals happened with the log off. This one, with the log back, writes the
    // message checked below.
    EXPECT_FALSE(pool->StartCloud(0, 0, 0, &out));
    EXPECT_EQ(out, nullptr) << "a full pool clears the caller's pointer";
    EXPECT_TRUE(log.Contains("A new cloud could not be started."));
    EXPECT_EQ(during, 0u);
}

} // namespace
