// A kind that is not the game's own, added at run time, shows on the radar,
// enters the collision field under a family of the widened range and is
// struck by the mega ball's beams, found again by the number a beam keeps,
// and is pointed at by the tutorial prompt and the indicator's arrow its row
// names, all by what its row says: no list of the game names it. The kind is added once for the whole program, which
// has no other tests: the table of kinds is the process's.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Collisions.h"
#include "IndicatorTargets.h"
#include "MegaBall.h"
#include "MegaBallBeams.h"
#include "Radar.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "TutorialPrompts.h"
#include "World.h"
#include "WorldKinds.h"

namespace {

// The added kind's objects: points in world units, with their variant, for
// the radar; two beacons the beams may strike, and the slots struck.
struct Beacons
{
    std::vector<RadarObject> points;
    double x[2] = {}, y[2] = {};
    uint32_t active[2] = {};
    std::vector<uint16_t> struck;
};
Beacons beacons;

// The beams' search: every active beacon in reach that no beam holds.
void SearchBeacons(World& w, uint16_t target, double now)
{
    for (uint16_t unit = 0; unit < 2; ++unit)
        if (beacons.active[unit] != 0 && !MegaBallHolds(w, target, unit) &&
            MegaBallReaches(w, beacons.x[unit], beacons.y[unit]))
            AimFreeMegaBallBeam(w, now, target, unit, 0, &beacons.active[unit], &beacons.x[unit], &beacons.y[unit]);
}

void StrikeBeacon(World&, uint16_t unit)
{
    beacons.struck.push_back(unit);
}

// The mega bomb's ring passes over beacons.
void RingPassesOver(World&) {}

// The prompts and the indicator are offered the active beacons.
bool OfferBeacons(const World&, TutorialTargetVisitor visitor, void* context)
{
    for (uint16_t unit = 0; unit < 2; ++unit)
        if (beacons.active[unit] != 0)
        {
            TutorialTarget target;
            target.x = target.highlightX = beacons.x[unit];
            target.y = target.highlightY = beacons.y[unit];
            target.radius = 10.0;
            if (visitor(context, target))
                return true;
        }
    return false;
}

void ShowBeacons(const World&, IndicatorTargetVisitor visit, void* context)
{
    for (uint16_t unit = 0; unit < 2; ++unit)
        if (beacons.active[unit] != 0)
        {
            IndicatorTarget target;
            target.x = beacons.x[unit];
            target.y = beacons.y[unit];
            target.object = &beacons.active[unit];
            visit(context, target);
        }
}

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
    .areaRank = 200,
    .bombStrike = RingPassesOver,
    .ballSearch = SearchBeacons,
    .ballStrike = StrikeBeacon,
    .radar = {200, RadarBlipShape::Point, kBeaconFrame, kLitBeaconFrame},
    .radarVisit = VisitBeacons,
    .prompt = {200, kTutorialGoodies, kTutorialOwnRadius},
    .tutorialVisit = OfferBeacons,
    .indicatorSource = kEnemyAircraftTargets,
    .indicatorVisit = ShowBeacons,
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
    void SetUp() override { beacons = Beacons(); }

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

TEST_F(AddedKind, TheMegaBallsBeamsStrikeItsObjectsInReachAsItsRowSays)
{
    const WorldKind* row = AddedRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(WorldKindsByAreaRank().back(), row) << "its rank comes after every kind of the game";
    SavedGlobals saved;
    saved.Save(world.megaBall, world.specials.goodyMegaBallActive);
    HeldWorldClock clock(100.0);
    // A sphere at the origin reaching 1000 units, full grown, with every
    // beam free; the game's pools are empty.
    world.megaBall = {};
    world.specials.goodyMegaBallActive = 1;
    world.megaBall.goodyMegaBallMaximumRadius = 1000.0;
    world.megaBall.goodyMegaBallMaximumRadiusSquared = 1000.0 * 1000.0;
    world.megaBall.goodyMegaBallTimeRemaining = 10.0;
    world.megaBall.goodyMegaBallStartTime = world.megaBall.goodyMegaBallExpandTime = 100.0;
    world.megaBall.goodyMegaBallFadeTime = 109.0;
    world.megaBall.goodyMegaBallEndTime = 110.0;
    beacons.x[0] = 300.0;
    beacons.y[0] = 400.0;
    beacons.x[1] = 3000.0; // out of reach
    beacons.active[0] = beacons.active[1] = 1;

    bool held = false;
    for (int step = 0; step < 100 && beacons.struck.empty(); ++step)
    {
        clock.timer.clock += clock.timer.FrameDuration();
        UpdateSpecialMegaBall(world);
        for (uint32_t b = 0; b < kMegaBallBeams; ++b)
            if (world.megaBall.goodyMegaBallBeamActive[b] == 1)
            {
                EXPECT_EQ(WorldKindOfNumber(world.megaBall.goodyMegaBallEnemyType[b]), row);
                EXPECT_EQ(world.megaBall.goodyMegaBallUnitIndex[b], 0u) << "only the beacon in reach";
                held = true;
            }
    }
    EXPECT_TRUE(held);
    EXPECT_EQ(beacons.struck, std::vector<uint16_t>{0}) << "struck once, through its row";
}

TEST_F(AddedKind, ThePromptAndTheIndicatorArrowItsRowNamesFindItsObjects)
{
    const WorldKind* row = AddedRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(WorldKindsByPromptRank().back(), row) << "tried after the game's prompted kinds";
    beacons.x[0] = 300.0;
    beacons.y[0] = 400.0;
    beacons.x[1] = 700.0;
    beacons.y[1] = 800.0;
    beacons.active[1] = 1;

    // The goodies' prompt is offered the active beacons after the (empty)
    // goodies, until the visitor has found its own.
    static std::vector<double> offered;
    offered.clear();
    const auto takeSecond = [](void*, const TutorialTarget& target) {
        offered.push_back(target.x);
        return offered.size() == 2;
    };
    worldTutorialTargetSources.visit(world, kTutorialGoodies, takeSecond, nullptr);
    EXPECT_EQ(offered, (std::vector<double>{700.0}));
    beacons.active[0] = 1;
    offered.clear();
    worldTutorialTargetSources.visit(world, kTutorialGoodies, takeSecond, nullptr);
    EXPECT_EQ(offered, (std::vector<double>{300.0, 700.0})) << "the visit ends once found";
    offered.clear();
    worldTutorialTargetSources.visit(world, kTutorialTeleporters, takeSecond, nullptr);
    EXPECT_TRUE(offered.empty()) << "a prompt the row does not name";

    // The enemy aircraft's arrow is offered them as well.
    static std::vector<const void*> shown;
    shown.clear();
    const IndicatorTargetSources sources = WorldIndicatorTargets(world);
    const auto collect = [](void*, const IndicatorTarget& target) { shown.push_back(target.object); };
    sources.visitTargets(sources.world, kEnemyAircraftTargets, collect, nullptr);
    EXPECT_EQ(shown, (std::vector<const void*>{&beacons.active[0], &beacons.active[1]}));
    shown.clear();
    sources.visitTargets(sources.world, kBossTargets, collect, nullptr);
    EXPECT_TRUE(shown.empty());
}

} // namespace
