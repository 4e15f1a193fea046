/*
 * Checks the collision field: how a map's size becomes a grid of sectors with zones inside it, and
 * how entries get into that grid and out again. The parameterized test compares the layout for
 * four map sizes with worked numbers. The grid tests share a 4000 by 4000 map, whose field starts
 * at -512 with sectors of 128, so a position written as -512 + 128 * n + 64 is the middle of
 * sector n. Entries pile up until ClearSectors, so tests that count them empty the grid between
 * their stages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Collisions.h"

namespace {

// One map size with the layout expected for it. The maps are square, so one sector count serves
// both axes and the zones' y values stay 0 and unread.
struct FieldCase
{
    const char* name;
    double minX, maxX, minY, maxY;
    double fieldMinX, fieldMaxX;
    uint16_t sectorsAcross;
    CollisionZone edge, open, goody, target; // x ranges only; the cases are square
};

// The field reaches 512 beyond the map on both sides, and the sector count is the whole quotient
// plus one: 5024 / 128 = 39.25 gives 40, and 3072 / 128 = 24 gives 25. The wide map is cut at 128
// sectors, so its field ends at -512 + 128 * 128 = 15872. On the small map an inset of 768 would
// put the edge zone's minimum at 256 and its maximum at 144, so a narrow band around the centre
// 200 is expected instead.
const FieldCase kFieldCases[] = {
    {"ordinary", 0, 4000, 0, 4000, -512, 4512, 40,
     {256, 3744, 0, 0}, {512, 3488, 0, 0}, {-256, 4256, 0, 0}, {1536, 2464, 0, 0}},
    {"small, zones collapse", 0, 400, 0, 400, -512, 912, 12,
     {160, 240, 0, 0}, {180, 220, 0, 0}, {-256, 656, 0, 0}, {180, 220, 0, 0}},
    {"wide, cut at the maximum size", 0, 20000, 0, 20000, -512, 15872, 128,
     {256, 15104, 0, 0}, {512, 14848, 0, 0}, {-256, 15616, 0, 0}, {4488, 10872, 0, 0}},
    {"default field of a map without layers", -1024, 1024, -1024, 1024, -1536, 1536, 25,
     {-768, 768, 0, 0}, {-512, 512, 0, 0}, {-1280, 1280, 0, 0}, {0, 0, 0, 0}},
};

class CollisionFieldTest : public ::testing::TestWithParam<FieldCase>
{
};

TEST_P(CollisionFieldTest, SetsFieldSectorsAndZones)
{
    const FieldCase& c = GetParam();
    auto field = std::make_unique<Collisions>();
    ASSERT_TRUE(field->Initialize());
    field->SetCollisionField(c.minX, c.maxX, c.minY, c.maxY);

    EXPECT_DOUBLE_EQ(field->mapWidth, c.maxX - c.minX);
    EXPECT_DOUBLE_EQ(field->fieldMinX, c.fieldMinX);
    EXPECT_DOUBLE_EQ(field->fieldMaxX, c.fieldMaxX);
    EXPECT_DOUBLE_EQ(field->fieldMaxY, c.fieldMaxX); // square cases
    // The centre is that of the field, not of the map: the wide case loses its far side to the
    // cut, so its centre is 7680 and not 10000.
    EXPECT_DOUBLE_EQ(field->fieldCenterX, (c.fieldMinX + c.fieldMaxX) / 2);
    EXPECT_EQ(field->sectorsAcross, c.sectorsAcross);
    EXPECT_EQ(field->sectorsDown, c.sectorsAcross);
    EXPECT_DOUBLE_EQ(field->edgeZone.minX, c.edge.minX);
    EXPECT_DOUBLE_EQ(field->edgeZone.maxX, c.edge.maxX);
    EXPECT_DOUBLE_EQ(field->openZone.minX, c.open.minX);
    EXPECT_DOUBLE_EQ(field->openZone.maxX, c.open.maxX);
    EXPECT_DOUBLE_EQ(field->goodyZone.minX, c.goody.minX);
    EXPECT_DOUBLE_EQ(field->goodyZone.maxX, c.goody.maxX);
    EXPECT_DOUBLE_EQ(field->targetFlightBoundary.minX, c.target.minX);
    EXPECT_DOUBLE_EQ(field->targetFlightBoundary.maxX, c.target.maxX);
    EXPECT_DOUBLE_EQ(field->targetFlightBoundary.minY, c.target.minX);
}

// Tests are named by index because the case names hold spaces and commas, which GoogleTest does
// not accept in test names.
INSTANTIATE_TEST_SUITE_P(MapSizes, CollisionFieldTest, ::testing::ValuesIn(kFieldCases),
                         [](const ::testing::TestParamInfo<FieldCase>& info) { return std::to_string(info.index); });

class CollisionGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        field = std::make_unique<Collisions>();
        field->Initialize();
        field->SetCollisionField(0, 4000, 0, 4000); // field from -512, sectors of 128
    }
    // Sums over the whole sector array, not just the field's block, so that entries left outside
    // the block are counted too.
    uint32_t TotalCount() const
    {
        uint32_t total = 0;
        for (const CollisionSector& sector : field->sectors)
            total += sector.count;
        return total;
    }
    std::unique_ptr<Collisions> field;
};

// The sector number is taken modulo 128: 5 before the field's start is sector -1, which becomes
// 127, and sector 129 becomes 1.
TEST_F(CollisionGridTest, SectorRuleWrapsOutsideTheField)
{
    EXPECT_EQ(field->SectorOf(-512 + 5, field->fieldMinX), 0);
    EXPECT_EQ(field->SectorOf(-512 + 130, field->fieldMinX), 1);
    EXPECT_EQ(field->SectorOf(-512 - 5, field->fieldMinX), 127);
    EXPECT_EQ(field->SectorOf(-512 + 128 * 129 + 1, field->fieldMinX), 1);
    // Values far out of range or not a number still give a sector, never a fault.
    EXPECT_LT(field->SectorOf(1e300, field->fieldMinX), 128);
    EXPECT_LT(field->SectorOf(std::nan(""), field->fieldMinX), 128);
}

TEST_F(CollisionGridTest, EntersOneOrFourSectorsOrNoneAcrossAWrap)
{
    struct Case
    {
        double x, y;
        uint32_t entries;
    };
    const double centre = -512 + 128 * 10 + 64; // the middle of sector 10
    const double corner = -512 + 128 * 10;      // the corner of sectors 9/10
    // A radius of 10 around the corner touches sectors 9 and 10 on both axes, hence four entries.
    // At -512 + 5 it reaches from sector 127 to sector 0, which are not neighbours, and nothing is
    // entered.
    const Case cases[] = {{centre, centre, 1}, {corner, corner, 4}, {-512 + 5, centre, 0}, {centre, -512 + 5, 0}};
    for (const Case& c : cases)
    {
        field->ClearSectors();
        field->AddLargeUnit(c.x, c.y, 10, 7, kCollisionGoody);
        EXPECT_EQ(field->entriesUsed, c.entries) << c.x << "," << c.y;
        EXPECT_EQ(TotalCount(), c.entries);
    }
    field->ClearSectors();
    field->AddLargeUnit(centre, centre, 10, 7, kCollisionGoody);
    const CollisionSector& sector = field->Sector(10, 10);
    ASSERT_EQ(sector.count, 1u);
    EXPECT_EQ(sector.firstEntry->family, kCollisionGoody);
    EXPECT_EQ(sector.firstEntry->index, 7);
}

TEST_F(CollisionGridTest, KeepsUpdateOrderAndCapsAtFiveThousandEntries)
{
    const double centre = -512 + 128 * 3 + 64;
    // One more than the capacity is offered. The last is dropped without harm to the list, which
    // still ends at index kMaxEntries - 1.
    for (uint16_t i = 0; i < Collisions::kMaxEntries + 1; ++i)
        field->AddLargeUnit(centre, centre, 1, i, kCollisionEnemyAircraft);
    EXPECT_EQ(field->entriesUsed, Collisions::kMaxEntries);
    const CollisionSector& sector = field->Sector(3, 3);
    EXPECT_EQ(sector.count, Collisions::kMaxEntries);
    EXPECT_EQ(sector.firstEntry->index, 0);
    EXPECT_EQ(sector.lastEntry->index, Collisions::kMaxEntries - 1);
    EXPECT_EQ(sector.firstEntry->link->index, 1);
    field->ClearSectors();
    EXPECT_EQ(field->entriesUsed, 0);
    EXPECT_EQ(TotalCount(), 0u);
}

TEST_F(CollisionGridTest, EmptyingReachesSectorsBeyondTheFieldBlock)
{
    // Beyond the far edge (sector 100 of a 40-sector field) and through a wrap.
    const double far = -512 + 128 * 100 + 64;
    field->AddLargeUnit(far, far, 10, 1, kCollisionRogue);
    field->AddNewObject(127, 127, 2, kCollisionRogue);
    EXPECT_EQ(TotalCount(), 2u);
    field->ClearSectors();
    EXPECT_EQ(TotalCount(), 0u);
    EXPECT_EQ(field->Sector(100, 100).firstEntry, nullptr);

    // A field made smaller while entries are in the grid still empties them.
    field->AddLargeUnit(-512 + 128 * 30 + 64, -512 + 128 * 30 + 64, 10, 3, kCollisionRogue);
    // The smaller field has 12 sectors a side, so the entry in sector 30 now lies outside it and
    // must still be found by the clearing.
    field->SetCollisionField(0, 400, 0, 400);
    field->ClearSectors();
    EXPECT_EQ(TotalCount(), 0u);
}

TEST_F(CollisionGridTest, PrecomputedSectorsOfAPointSegment)
{
    uint16_t columns[Collisions::kMaxPrecomputedSectors];
    uint16_t rows[Collisions::kMaxPrecomputedSectors];
    // The point is 192, so 64 either side spans 128 to 256. Sector 5 begins at 128 and 256 is the
    // first coordinate of sector 6, which is why both may appear.
    const float p = -512 + 128 * 5 + 64;
    // Three lines 64 above, 64 below and through the middle of sector 5, each
    // from 64 left to 64 right of it: they reach sectors 5 and 6 on each axis.
    const uint32_t count = field->GetPrecomputedSectorCoordinates(p, p, p, p, 64, columns, rows);
    ASSERT_GE(count, 1u);
    for (uint32_t k = 0; k < count; ++k)
    {
        EXPECT_GE(columns[k], 5);
        EXPECT_LE(columns[k], 6);
        EXPECT_GE(rows[k], 5);
        EXPECT_LE(rows[k], 6);
        for (uint32_t j = 0; j < k; ++j)
            EXPECT_FALSE(columns[j] == columns[k] && rows[j] == rows[k]);
    }
    // A long diagonal over a large field never lists more than the barrier's 256 pairs.
    auto large = std::make_unique<Collisions>();
    large->Initialize();
    large->SetCollisionField(0, 15000, 0, 15000);
    // The two arrays have room for exactly this many pairs, so the listing has to stop there.
    EXPECT_EQ(large->GetPrecomputedSectorCoordinates(0, 0, 15000, 15000, 64, columns, rows),
              Collisions::kMaxPrecomputedSectors);
    field->AddPrecomputedSectorCoordinates(3, columns, rows, 9, kCollisionMapBarrier);
    EXPECT_EQ(field->entriesUsed, 3);
}

TEST_F(CollisionGridTest, EdgeSlowingAndTargetBoundary)
{
    double fraction = -1, inverse = -1;
    field->GetEdgeMovementParameters(field->fieldCenterX, field->fieldCenterY, 0.0, &fraction, &inverse);
    EXPECT_DOUBLE_EQ(fraction, 1.0);
    EXPECT_DOUBLE_EQ(inverse, 1.0);
    // 600 beyond the edge zone on x, heading away from the centre (-x is heading -pi/2).
    field->GetEdgeMovementParameters(field->edgeZone.minX - 600, field->fieldCenterY, -3.14159265358979 / 2, &fraction,
                                     &inverse);
    // The slowing is linear over 512: 256 beyond the zone gives 0.5, and 600 is past the end and
    // held at 0. The second value is then 2, not a reciprocal, so it stays finite.
    EXPECT_DOUBLE_EQ(fraction, 0.0);
    EXPECT_DOUBLE_EQ(inverse, 2.0);
    field->GetEdgeMovementParameters(0, 0, 0, nullptr, nullptr); // either pointer may be null
    EXPECT_DOUBLE_EQ(field->GetEdgeVelocityFraction(field->edgeZone.minX - 256, field->fieldCenterY), 0.5);

    double x = 0, y = 0;
    field->MovePointInsideTargetFlightBoundary(0, 3000, &x, &y);
    // Both axes are clamped separately: x is raised to the minimum 1536 and y lowered to the
    // maximum 2464.
    EXPECT_DOUBLE_EQ(x, 1536);
    EXPECT_DOUBLE_EQ(y, 2464);
    field->MovePointInsideTargetFlightBoundary(2000, 2000, &x, &y);
    EXPECT_DOUBLE_EQ(x, 2000);
    EXPECT_DOUBLE_EQ(y, 2000);
}

} // namespace
