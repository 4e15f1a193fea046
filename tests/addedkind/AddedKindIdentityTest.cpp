// A kind that is not the game's own, added at run time, shows on the radar,
// enters the collision field under a family of the widened range and is
// found again by the number a beam keeps, all by what its row says: no list
// of the game names it. The kind is added once for the whole program, which
// has no other tests: the table of kinds is the process's.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Collisions.h"
#include "Radar.h"
#include "SharedWorld.h"
#include "World.h"
#include "WorldKinds.h"

namespace {

// The added kind's objects: points in world units, with their variant.
struct Beacons
{
    std::vector<RadarObject> points;
};
Beacons beacons;

const void* BeaconPool(const World&)
{
    return &beacons;
}

void VisitBeacons(const World&, RadarObjectVisitor visitor, void* context)
{
    for (const RadarObject& point : beacons.points)
        visitor(context, point);
}

// A family above the 16 bits the game's own families use.
constexpr uint32_t kBeaconFamily = 1u << 20;
constexpr KindCollision kBeaconCollisions[] = {{.family = kBeaconFamily}};

constexpr int16_t kBeaconFrame = Radar::kBlipWarpPoint;
constexpr int16_t kLitBeaconFrame = Radar::kBlipComponent;

const WorldKind kBeaconKind = {
    .name = "test beacons",
    .pool = BeaconPool,
    .collisions = kBeaconCollisions,
    .radar = {200, RadarBlipShape::Point, kBeaconFrame, kLitBeaconFrame},
    .radarVisit = VisitBeacons,
};

// The added kind's row in the table.
const WorldKind* AddedRow()
{
    for (const WorldKind& kind : WorldKinds())
        if (std::strcmp(kind.name, kBeaconKind.name) == 0)
            return &kind;
    return nullptr;
}

class AddedKind : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (AddedRow() == nullptr)
            AddWorldKind(kBeaconKind);
    }
    void SetUp() override { beacons.points.clear(); }

    // A radar over a map from the origin to 1000 x 1000 drawn in a box of
    // 100 x 100, whose sweep band covers the whole map, reading `w`.
    static void StartRadar(Radar& radar, const World& w)
    {
        radar.scale = 0.1;
        radar.left = radar.bottom = 0.0;
        radar.right = radar.top = 100.0;
        radar.sweepMinX = 0.0;
        radar.sweepMaxX = 1000.0;
        radar.SetSources(WorldRadarSources(w));
    }
};

RadarObject At(double x, double y, uint32_t variant = 0)
{
    RadarObject object;
    object.x = x;
    object.y = y;
    object.variant = variant;
    return object;
}

TEST_F(AddedKind, ItsPointsShowOnTheRadarWithItsRowsBlipsAfterTheGamesKinds)
{
    const WorldKind* row = AddedRow();
    ASSERT_NE(row, nullptr);
    ASSERT_FALSE(WorldKindsByRadarRank().empty());
    EXPECT_EQ(WorldKindsByRadarRank().back(), row) << "its rank comes after every kind of the game";

    beacons.points = {At(100, 200), At(300, 400, 1), At(5000, 5000)};
    static Radar radar;
    StartRadar(radar, world);
    radar.PingFamilies();
    // The game's pools are empty: the beacons' two points inside the box,
    // then the player's blip at the origin.
    std::vector<Radar::Ping> pings;
    for (const Radar::Ping& ping : radar.pings)
        if (ping.active != 0)
            pings.push_back(ping);
    ASSERT_EQ(pings.size(), 3u);
    EXPECT_EQ(pings[0].frame, kBeaconFrame);
    EXPECT_DOUBLE_EQ(pings[0].x, 10.0);
    EXPECT_DOUBLE_EQ(pings[0].y, 20.0);
    EXPECT_EQ(pings[1].frame, kLitBeaconFrame) << "a point of variant 1 takes the row's other frame";
    EXPECT_DOUBLE_EQ(pings[1].x, 30.0);
    EXPECT_EQ(pings[2].frame, Radar::kBlipPlayer);
}

TEST_F(AddedKind, ItsCollisionFamilyAndItsNumberLeadBackToItsRow)
{
    const WorldKind* row = AddedRow();
    ASSERT_NE(row, nullptr);
    const KindCollision* collision = KindCollisionOf(kBeaconFamily);
    ASSERT_NE(collision, nullptr);
    EXPECT_EQ(collision, row->collisions.data());
    EXPECT_EQ(KindCollisionOf(kBeaconFamily | 1u), nullptr) << "two bits name no family";

    // An entry keeps the whole family.
    static Collisions field;
    ASSERT_TRUE(field.Initialize());
    field.SetCollisionField(0, 1000, 0, 1000);
    field.AddLargeUnit(500, 500, 10, 3, kBeaconFamily);
    ASSERT_GT(field.entriesUsed, 0u);
    EXPECT_EQ(field.entries[0].family, kBeaconFamily);
    EXPECT_EQ(KindCollisionOf(field.entries[0].family), collision);

    const uint16_t number = WorldKindNumber(*row);
    EXPECT_EQ(number, WorldKinds().size()) << "added after the game's own";
    EXPECT_EQ(WorldKindOfNumber(number), row);
}

} // namespace
