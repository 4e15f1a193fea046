// The live map barrier: its geometry, the circle and point tests from either
// side and at the end caps, the pulses, its entry in the collision field and
// the pool's starts.
#include <cmath>
#include <optional>

#include "AllocationCounter.h"
#include "MapBarrierFixture.h"
#include "RecordTables.h"
#include "SpriteImage.h"

namespace {

using namespace map_barrier_test;

constexpr double kPi = 3.14159265358979323846;

using MapBarrierTest = MapBarrierFixture;

// A barrier along the x axis from (0, 0) to (100, 0): its positive side is y >= 0.
class AxisBarrier : public MapBarrierFixture
{
protected:
    // Loads one wall record that differs from WallRecord only in its one-sided flag, then makes
    // the pool and starts record 0. The order matters, since the pool starts barriers from loaded
    // records. A failed load or pool gives null, so callers assert the pointer before using it.
    MapBarrier* Make(bool oneSided)
    {
        MapBarrierPropertiesResource r = WallRecord();
        r.oneSidedFlag = oneSided ? 1 : 0;
        if (!LoadRecords({r}) || !MakePool())
            return nullptr;
        return Start(0, 0, 0, 100, 0);
    }
};

// Where the circle's centre is placed and the heading it is given. Headings run clockwise from +y
// in radians: 0 points to +y, half of pi to +x, pi to -y and one and a half pi to -x.
struct Hit
{
    double x, y, heading;
};

struct CircleCase
{
    const char* what;
    bool oneSided;
    double x, y, vx, vy, radius;
    // Empty when no collision is expected; the position and heading outputs are then not checked.
    std::optional<Hit> expected;
};

TEST_F(AxisBarrier, CircleTestFromEitherSideAndAtTheEnds)
{
    // With a radius of 10, a hit from the positive side places the centre at y = 11. From the
    // negative side -12.51 is the radius, a quarter of it and 0.01 more. End caps place the centre
    // 10.1 from the end point, along the direction from that point to the circle. For the centre
    // (103, 3) the offset from (100, 0) is (3, 3), so each part becomes 10.1 times 0.7071, about
    // 7.142, giving (107.142, 7.142) and a heading of a quarter of pi.
    const CircleCase cases[] = {
        {"touching the positive side, moving in: placed radius + 1 out at its foot", false, 50, 5, 0, -10, 10,
         Hit{50, 11, 0}},
        {"reaching 3 past the line from the negative side: backed up a quarter radius", false, 50, -7, 0, 10, 10,
         Hit{50, -12.51, kPi}},
        {"still on the negative side: left where it is", false, 50, -7, 0, 0, 10, Hit{50, -7, kPi}},
        {"moving away from the positive side", false, 50, 5, 0, 10, 10, std::nullopt},
        {"farther than its radius from the line, whatever its velocity", false, 50, 11, 0, -500, 10, std::nullopt},
        {"farther than its radius below the line", false, 50, -10.5, 0, 500, 10, std::nullopt},
        {"at the first end cap, moving towards it", false, -5, 0, 10, 0, 10, Hit{-10.1, 0, 1.5 * kPi}},
        {"at the second end cap, moving towards it", false, 105, 0, -10, 0, 10, Hit{110.1, 0, 0.5 * kPi}},
        {"at an end cap, moving away", false, -5, 0, -10, 0, 10, std::nullopt},
        {"past the end cap's reach", false, -11, 0, 10, 0, 10, std::nullopt},
        {"one-sided: passes from the positive side", true, 50, 5, 0, -10, 10, std::nullopt},
        {"one-sided: stopped from the negative side", true, 50, -7, 0, 10, 10, Hit{50, -12.51, kPi}},
        {"one-sided: stopped at an end cap from the positive side", true, 103, 3, -10, 0, 10,
         Hit{100 + 10.1 * 3 / std::hypot(3.0, 3.0), 10.1 * 3 / std::hypot(3.0, 3.0), 0.25 * kPi}},
    };
    // Every case loads its own record, since the one-sided flag is part of the record and not of
    // the start call.
    for (const CircleCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        manager = std::make_unique<MapBarrierManager>();
        sprites = std::make_unique<SpriteManager>();
        ASSERT_TRUE(sprites->Initialize());
        manager->tables = EmptyRecordTables();
        ASSERT_TRUE(manager->Initialize());
        MapBarrier* barrier = Make(c.oneSided);
        ASSERT_NE(barrier, nullptr) << log.Content();
        double x = 0, y = 0, heading = 0, factor = 0;
        const bool hit = barrier->IsPlayerShipColliding(c.x, c.y, c.vx, c.vy, c.radius, &x, &y, &heading, &factor);
        ASSERT_EQ(hit, c.expected.has_value());
        if (hit)
        {
            // The expected positions contain fractions such as 10.1 and 12.51 that have no exact
            // binary form, so they are compared with a tolerance.
            EXPECT_NEAR(x, c.expected->x, 1e-4);
            EXPECT_NEAR(y, c.expected->y, 1e-4);
            EXPECT_NEAR(heading, c.expected->heading, 1e-6);
            // The heading must also lie in the range from 0 up to but not including a full turn.
            // The tolerance above would accept a tiny negative value where 0 is expected; this
            // check does not.
            EXPECT_GE(heading, 0.0);
            EXPECT_LT(heading, 2 * kPi);
        }
        // For this record the enemy test must agree with the ship test in every case. Passing null
        // for all four outputs also shows that a caller may ask for the answer alone.
        EXPECT_EQ(barrier->IsEnemyCraftColliding(c.x, c.y, c.vx, c.vy, c.radius, nullptr, nullptr, nullptr, nullptr),
                  hit);
        opened.File()->CloseResourceFile();
    }
}

// The factor is the part of the velocity perpendicular to the line divided by the whole speed.
// Straight down at (0, -10) gives 10 / 10 = 1. At (10, -10) the speed is 14.14 and the part across
// is 10, which gives 0.707, the square root of one half.
TEST_F(AxisBarrier, TheSpeedFactorIsTheShareOfTheVelocityAcrossTheLine)
{
    MapBarrier* barrier = Make(false);
    ASSERT_NE(barrier, nullptr);
    double factor = 0;
    ASSERT_TRUE(barrier->IsPlayerShipColliding(50, 5, 0, -10, 10, nullptr, nullptr, nullptr, &factor));
    EXPECT_NEAR(factor, 1.0, 1e-3);
    ASSERT_TRUE(barrier->IsPlayerShipColliding(50, 5, 10, -10, 10, nullptr, nullptr, nullptr, &factor));
    EXPECT_NEAR(factor, std::sqrt(0.5), 1e-3);
}

// The closeness test takes no velocity and treats both sides alike. The outputs are the foot of
// the perpendicular on the line, (30, 0) for a ship at (30, 8). A ship at (150, 0) lies exactly on
// the extended line but 50 past its end, so it is not close.
TEST_F(AxisBarrier, TheShipIsCloseOnlyWithinTheRadiusOfTheLineAndTheSpan)
{
    MapBarrier* barrier = Make(false);
    ASSERT_NE(barrier, nullptr);
    double cx = 0, cy = 0;
    EXPECT_TRUE(barrier->IsPlayerShipClose(30, 8, 10, &cx, &cy));
    EXPECT_DOUBLE_EQ(cx, 30);
    EXPECT_DOUBLE_EQ(cy, 0);
    EXPECT_TRUE(barrier->IsPlayerShipClose(30, -8, 10, &cx, &cy));
    EXPECT_FALSE(barrier->IsPlayerShipClose(30, 12, 10, &cx, &cy));
    EXPECT_FALSE(barrier->IsPlayerShipClose(150, 0, 10, &cx, &cy));
}

// The hit point is the projectile's foot on the line, and the heading is that of its velocity with
// the part across the line reversed. A velocity of (100, -100) becomes (100, 100), a heading of a
// quarter of pi. Moving parallel to the line is no hit even at a distance of 1.
TEST_F(AxisBarrier, ProjectilesAreStoppedFromTheSidesTheRecordSays)
{
    struct Case
    {
        const char* what;
        bool oneSided;
        double x, y, vx, vy;
        bool hit;
        // Read only for rows that expect a hit; the other rows carry 0 as a filler.
        double heading;
    } cases[] = {
        {"from above, moving down: mirrored upward", false, 50, 2, 0, -100, true, 0},
        {"from below, moving up: mirrored downward", false, 50, -2, 0, 100, true, kPi},
        {"at 45 degrees from above: mirrored", false, 50, 2, 100, -100, true, 0.25 * kPi},
        {"exactly parallel to the line", false, 50, 1, 100, 0, false, 0},
        {"beyond the span", false, 120, 2, 0, -100, false, 0},
        {"too far from the line", false, 50, 5, 0, -100, false, 0},
        {"one-sided, from above", true, 50, 2, 0, -100, false, 0},
        {"one-sided, from below", true, 50, -2, 0, 100, true, kPi},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        manager = std::make_unique<MapBarrierManager>();
        sprites = std::make_unique<SpriteManager>();
        ASSERT_TRUE(sprites->Initialize());
        manager->tables = EmptyRecordTables();
        ASSERT_TRUE(manager->Initialize());
        MapBarrier* barrier = Make(c.oneSided);
        ASSERT_NE(barrier, nullptr);
        double hx = 0, hy = 0, heading = 0;
        // The reach is 3, so rows at a distance of 2 can hit and the row at 5 cannot.
        ASSERT_EQ(barrier->IsProjectileColliding(c.x, c.y, c.vx, c.vy, 3, &hx, &hy, &heading), c.hit);
        if (c.hit)
        {
            EXPECT_DOUBLE_EQ(hx, c.x);
            EXPECT_DOUBLE_EQ(hy, 0);
            // The remainder folds the difference into half a turn either way, so a heading just
            // below a full turn counts as equal to 0.
            EXPECT_NEAR(std::remainder(heading - c.heading, 2 * kPi), 0.0, 1e-6);
        }
        opened.File()->CloseResourceFile();
    }
}

// The ship, enemy and projectile tests each look at their own flag in the record: with the ship
// and projectile flags cleared, enemy craft are still stopped. They also need the barrier to be
// activated, while IsCircleColliding answers from the geometry alone.
TEST_F(MapBarrierTest, FlagsOfTheRecordAndTheStateGateTheTests)
{
    MapBarrierPropertiesResource r = WallRecord();
    r.blocksShipFlag = 0;
    r.blocksProjectilesFlag = 0;
    ASSERT_TRUE(LoadRecords({r}));
    ASSERT_TRUE(MakePool());
    MapBarrier* barrier = Start(0, 0, 0, 100, 0);
    ASSERT_NE(barrier, nullptr);
    EXPECT_FALSE(barrier->IsPlayerShipColliding(50, 5, 0, -10, 10, nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(barrier->IsEnemyCraftColliding(50, 5, 0, -10, 10, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(barrier->IsProjectileColliding(50, 2, 0, -100, 3, nullptr, nullptr, nullptr));
    // Switched off but not yet unlinked: no longer a wall; the core test still answers.
    barrier->activated = 0;
    EXPECT_FALSE(barrier->IsEnemyCraftColliding(50, 5, 0, -10, 10, nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(barrier->IsCircleColliding(50, 5, 0, -10, 10, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    // The step is what takes a switched-off barrier out of the pool. Its slot still belongs to the
    // pool afterwards, so the pointer can be read.
    Step();
    EXPECT_EQ(barrier->active, 0);
    EXPECT_EQ(pool->numberObjects, 0u);
}

// Covers the derived geometry: midpoint, bearing, extent, length and the placing of the images.
// Equal end points would leave a segment without a direction, so the second point is moved from y
// = 10 to y = 11.
TEST_F(MapBarrierTest, GeometryFollowsTheEndPoints)
{
    ASSERT_TRUE(LoadRecords({WallRecord()}));
    ASSERT_TRUE(MakePool());
    MapBarrier* point = Start(0, 10, 10, 10, 10);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->y2, 11.0f) << "equal end points become a segment of length 1";
    EXPECT_FLOAT_EQ(point->length, 1.0f);

    MapBarrier* wall = Start(0, 0, 0, 0, 200);
    ASSERT_NE(wall, nullptr);
    EXPECT_FLOAT_EQ(wall->midY, 100.0f);
    EXPECT_NEAR(wall->bearing, 0.0, 1e-6) << "a wall running along +y has bearing 0";
    EXPECT_FLOAT_EQ(wall->maxY, 200.0f);
    // The middle image's frame is stretched to the whole length once the
    // geometry is recomputed with the images bound (the layer does this after every start).
    EXPECT_EQ(wall->baseMiddleBound, 1);
    wall->RecomputeProperties();
    // The stretch is the barrier's length divided by the height of the scaled frame, so one frame
    // covers all 200 units. The overlay has no image bound and keeps a stretch of 1.
    EXPECT_NEAR(wall->stretchA, 200.0 / wall->baseMiddle.spriteImage->scaledFrameHeight, 1e-4);
    EXPECT_EQ(wall->overlayMiddleBound, 0);
    EXPECT_FLOAT_EQ(wall->stretchB, 1.0f);
    // The second end image sits on the second end point. The first one is turned by pi against the
    // wall's bearing of 0, so the two ends face opposite ways.
    EXPECT_DOUBLE_EQ(wall->baseEnd2.y, 200.0);
    EXPECT_NEAR(wall->baseEnd1.angle, kPi, 1e-6);
}

TEST_F(MapBarrierTest, ASlotStartedAgainAfterTheSheetsWereLoadedAgainReadsOnlyItsNewImages)
{
    ASSERT_TRUE(LoadRecords({WallRecord()}));
    ASSERT_TRUE(MakePool());
    MapBarrier* first = Start(0, 0, 0, 0, 200);
    ASSERT_NE(first, nullptr);
    first->RecomputeProperties();
    // The barrier is returned to the pool before its sheets are deleted, so no running barrier
    // draws on freed images. The slot itself is kept for the next start.
    pool->Empty();
    // The data is unloaded and loaded again in the same process: the old
    // sheets are freed and new ones take their IDs.
    ASSERT_TRUE(sprites->DeleteSprites(kMiddleSheet, kEndSheet));
    for (uint32_t id : {kMiddleSheet, kEndSheet})
        ASSERT_TRUE(sprites->InitializeNewSprite(opened.File(), id));
    // Looks the sheets up again under the same IDs. The images kept by the manager must point to
    // the new sprites before a barrier is started from them.
    manager->UpdateExternalReferences(); // the test's record names no sounds or explosions it could find
    ASSERT_EQ(manager->GetMapBarrierImages(0)->baseMiddle, sprites->GetSpriteFromResourceID(kMiddleSheet));

    MapBarrier* again = Start(0, 0, 0, 0, 100);
    ASSERT_EQ(again, first) << "the freed slot is taken again";
    // The same slot held images in its earlier life. A stretch of exactly 1 shows that the start
    // computed its geometry without them; with an image bound it would be 100 divided by the frame
    // height.
    EXPECT_FLOAT_EQ(again->stretchA, 1.0f) << "nothing is bound before the record's images";
    again->RecomputeProperties();
    ASSERT_EQ(again->baseMiddle.spriteImage, sprites->GetSpriteFromResourceID(kMiddleSheet));
    EXPECT_NEAR(again->stretchA, 100.0 / again->baseMiddle.spriteImage->scaledFrameHeight, 1e-4);
    // Further steps must also run on the new images and leave the barrier in the pool.
    Step(3);
    EXPECT_EQ(again->active, 1);
}

// Record percents become values from 0 to 1: a maximum of 100 starts at 1.0, and 40 gives 0.4.
// With one cycle per second the first pulse reaches its minimum after half a second and its
// maximum after a full one.
TEST_F(MapBarrierTest, PulsesSwingFromMaximumToMinimumAndBackOncePerCycle)
{
    MapBarrierPropertiesResource fading = WallRecord(), steady = WallRecord();
    fading.firstPulseMaximum = 100, fading.firstPulseMinimum = 0, fading.firstPulseCycles = 1;
    fading.secondPulseStartPhase = 50; // half a cycle ahead of the first
    fading.secondPulseMaximum = 100, fading.secondPulseMinimum = 0, fading.secondPulseCycles = 1;
    // Equal limits leave nothing to swing between, so this pulse is marked as off and holds its
    // value through all steps.
    steady.firstPulseMaximum = steady.firstPulseMinimum = 40;
    ASSERT_TRUE(LoadRecords({fading, steady}));
    ASSERT_TRUE(MakePool());
    MapBarrier* a = Start(0, 0, 0, 100, 0);
    MapBarrier* b = Start(1, 0, 50, 100, 50);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(a->firstPulse.value, 1.0f);
    EXPECT_FLOAT_EQ(b->firstPulse.value, 0.4f);
    EXPECT_EQ(b->firstPulse.on, 0u);
    // Half a second in whole steps. Rounding matters because a quotient such as 29.9999 would be
    // cut to 29 by the cast alone. The checks below allow 0.02, since whole steps need not land
    // exactly on the turning point.
    const int half = static_cast<int>(std::lround(0.5 / timer.FrameDuration()));
    Step(half);
    EXPECT_NEAR(a->firstPulse.value, 0.0, 0.02) << "invisible after half a second";
    EXPECT_NEAR(a->secondPulse.value, 1.0, 0.02) << "the second pulse runs half a cycle ahead";
    EXPECT_FLOAT_EQ(b->firstPulse.value, 0.4f);
    Step(half);
    EXPECT_NEAR(a->firstPulse.value, 1.0, 0.02) << "full again after a second";
}

TEST_F(MapBarrierTest, EveryStepEntersTheBarrierInItsSectorsUnderItsSlot)
{
    ASSERT_TRUE(LoadRecords({WallRecord()}));
    ASSERT_TRUE(MakePool());
    // This barrier only takes slot 0, so the one under test gets slot 1 and its entry cannot be
    // mistaken for one with an index left at 0.
    ASSERT_NE(Start(0, -500, -500, 500, -500), nullptr);
    MapBarrier* barrier = Start(0, 0, 0, 300, 0);
    ASSERT_NE(barrier, nullptr);
    EXPECT_EQ(barrier->slotNumber, 1u);
    EXPECT_GT(barrier->sectorCount, 2u);
    // Two steps show that the entries are made afresh each time: if they piled up, the second step
    // would find two.
    for (int step = 0; step < 2; step++)
    {
        Step();
        // The sector holding the middle of the barrier, (150, 0), away from both of its end
        // points.
        const CollisionSector& sector = field.Sector(field.SectorOf(150, field.fieldMinX),
                                                     field.SectorOf(0, field.fieldMinY));
        int found = 0;
        // The list is followed only while the count is not 0, so a sector with a count of 0 is
        // taken as empty whatever its first entry points to.
        for (const CollisionEntry* e = sector.firstEntry; sector.count != 0 && e != nullptr; e = e->link)
            if (e->family == kCollisionMapBarrier && e->index == 1)
                found++;
        EXPECT_EQ(found, 1) << "step " << step;
    }
}

TEST_F(MapBarrierTest, ThePoolNumbersItsSlotsAndRefusesWhatItCannotStart)
{
    ASSERT_TRUE(LoadRecords({WallRecord()}));
    ASSERT_TRUE(MakePool());
    EXPECT_TRUE(log.Contains("MapBarrier list allocation and initialization was successful."));
    // A slot's number is its position in the pool, and it is set before any barrier is started.
    for (uint16_t i = 0; i < MapBarrierList::kCapacity; i++)
        EXPECT_EQ(pool->GetObject(i)->slotNumber, i);

    // A marker that is neither null nor a real barrier and is never dereferenced. It tells an
    // output left alone from one set to null.
    MapBarrier* untouched = reinterpret_cast<MapBarrier*>(0x1);
    // Only index 0 is loaded, so index 1 has no record. A start refused for this reason, or for an
    // unknown ID, leaves the caller's pointer as it was.
    EXPECT_FALSE(pool->StartMapBarrier(1, 0, 0, 1, 1, &untouched));
    EXPECT_EQ(untouched, reinterpret_cast<MapBarrier*>(0x1));
    EXPECT_TRUE(log.Contains("The resource pointer was NULL."));
    EXPECT_FALSE(pool->StartMapBarrierWithResourceID(4321, 0, 0, 1, 1, &untouched));
    EXPECT_TRUE(log.Contains("Could not get map barrier resource index from resource 4321."));

    uint32_t started = 0;
    while (Start(0, 0, started, 10, started) != nullptr)
        started++;
    // One slot fewer than the capacity can be in use at once, so code that counts on a full pool
    // must allow for kCapacity - 1 barriers.
    EXPECT_EQ(started, MapBarrierList::kCapacity - 1u);
    MapBarrier* none = untouched;
    // The record is valid this time and the pool is full. This refusal does write to the output:
    // it turns the marker into null, unlike the two above.
    EXPECT_FALSE(pool->StartMapBarrier(0, 0, 0, 1, 1, &none));
    EXPECT_EQ(none, nullptr);
    EXPECT_TRUE(log.Contains("A new map barrier could not be started."));

    pool->Empty();
    EXPECT_EQ(pool->numberObjects, 0u);
}

TEST_F(MapBarrierTest, StepsAllocateNothing)
{
    ASSERT_TRUE(LoadRecords({WallRecord()}));
    ASSERT_TRUE(MakePool());
    // Twenty slanted walls, each 30 wide and 600 high, so that a step has many barriers to enter
    // in the field.
    for (int i = 0; i < 20; i++)
        ASSERT_NE(Start(0, i * 40.0, -300, i * 40.0 + 30, 300), nullptr);
    // One step runs before the count is taken, so anything set up by the first step is not charged
    // to the hundred that follow.
    Step();
    const size_t before = AllocationsSoFar();
    Step(100);
    double x = 0, y = 0;
    // Walks the pool's list of running barriers and tests a circle 3 to the right of each
    // midpoint, moving left. For the first wall that is (18, 0) against a midpoint of (15, 0),
    // well within the radius of 8, so the work of a real hit is counted too.
    for (MapBarrierList::Slot* s = pool->firstObject; s != nullptr; s = s->nextInList)
        s->IsPlayerShipColliding(s->midX + 3, 0, -10, 0, 8, &x, &y, nullptr, nullptr);
    EXPECT_EQ(AllocationsSoFar(), before);
}

} // namespace
