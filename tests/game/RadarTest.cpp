// The radar over the demo level's sprites: where its box sits and how it
// scales for maps and displays of several shapes, with and without the
// level's picture; which points the sweep pings (band ends included, never
// outside the box), the sweep across the turn of its phase, wall dots, boss
// circle sizes, the families' frames, the blips' fading and the full table;
// an update allocates nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "AllocationCounter.h"
#include "DemoWorld.h"
#include "EnemyAircraftList.h"
#include "Game.h"
#include "GameGlobals.h"
#include "PlayerAircraftList.h"
#include "Radar.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "VideoTimer.h"
#include "World.h"
#include "WorldKinds.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kNoPicture = 59999;  // no sprite has this ID (below the map pictures)
constexpr uint32_t kDemoPicture = 60000; // the first demo map's picture

// The points each kind on the radar shows, by the kind's number, as a test
// sets them; handed on with the kind's own blips in the order of the kinds'
// ranks, as the world's sources do.
constexpr size_t kMostKinds = 64;
std::vector<RadarObject> kindPoints[kMostKinds];

void VisitTestKinds(const World&, RadarPointVisitor visitor, void* context)
{
    for (const WorldKind* kind : WorldKindsByRadarRank())
        for (const RadarObject& object : kindPoints[WorldKindNumber(*kind)])
            visitor(context, kind->radar, object);
}
const RadarSources kTestSources{&VisitTestKinds, &world};

// The points of the kind named `name`.
std::vector<RadarObject>& PointsOf(const char* name)
{
    for (const WorldKind& kind : WorldKinds())
        if (std::strcmp(kind.name, name) == 0 && WorldKindNumber(kind) < kMostKinds)
            return kindPoints[WorldKindNumber(kind)];
    ADD_FAILURE() << "no kind " << name;
    return kindPoints[0];
}

RadarObject At(double x, double y, double radius = 0.0, uint32_t variant = 0)
{
    RadarObject object;
    object.x = x;
    object.y = y;
    object.radius = radius;
    object.variant = variant;
    return object;
}

class RadarTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(demo_world::Load(true)) << "the build makes the data folder"; }
    static void TearDownTestSuite() { demo_world::Unload(); }
    void SetUp() override
    {
        ASSERT_TRUE(demo_world::StartLevel(5));
        for (auto& points : kindPoints)
            points.clear();
        saved.Save(world.playerAircraftList.controlledAircraft);
    }
    void TearDown() override
    {
        world.radar.SetSources(WorldRadarSources(world));
    }

    // A radar over a map from the origin to (w, h) on a display of 1600 x 1200.
    static void Start(double w, double h, double displayWidth = 1600, uint32_t picture = kNoPicture)
    {
        ASSERT_TRUE(
            world.radar.Initialize(53006, 53066, displayWidth, displayWidth * 0.75, 192, 192, 0, w, 0, h, picture));
        world.radar.SetSources(kTestSources);
    }
    // A sweep band from x0 to x1 for the pings a test places itself.
    static void Band(double x0, double x1)
    {
        world.radar.sweepMinX = x0;
        world.radar.sweepMaxX = x1;
    }
    static std::vector<Radar::Ping> Pings()
    {
        std::vector<Radar::Ping> live;
        for (const Radar::Ping& ping : world.radar.pings)
            if (ping.active != 0)
                live.push_back(ping);
        return live;
    }
    static void Step()
    {
        world.timer.clock += world.timer.FrameDuration();
        world.radar.Update();
    }

    SavedGlobals saved;
};

TEST_F(RadarTest, TheBoxHasTheMapsProportionsFourPixelsFromTheTopRightAndShrinksOnNarrowDisplays)
{
    struct Case
    {
        double mapWidth, mapHeight, displayWidth;
        double boxWidth, boxHeight;
    };
    const Case cases[] = {
        {8000, 4000, 1600, 256, 128}, // wider than high
        {4000, 4000, 1600, 256, 256}, // square
        {2000, 5000, 1600, 102.4, 256},
        {8000, 4000, 800, 128, 64},   // k = 0.5
        {8000, 4000, 2560, 256, 128}, // k stays 1
    };
    for (const Case& c : cases)
    {
        Start(c.mapWidth, c.mapHeight, c.displayWidth);
        const double displayHeight = c.displayWidth * 0.75;
        EXPECT_DOUBLE_EQ(world.radar.right, c.displayWidth - 4);
        EXPECT_DOUBLE_EQ(world.radar.top, displayHeight - 4);
        EXPECT_NEAR(world.radar.right - world.radar.left, c.boxWidth, 1e-9) << c.mapWidth << " x " << c.mapHeight;
        EXPECT_NEAR(world.radar.top - world.radar.bottom, c.boxHeight, 1e-9);
        // The map's origin falls on the box's bottom-left corner, its far corner on the top right.
        EXPECT_DOUBLE_EQ(world.radar.RadarX(0), world.radar.left);
        EXPECT_NEAR(world.radar.RadarY(c.mapHeight), world.radar.top, 1e-9);
        EXPECT_EQ(world.radar.picture, nullptr);
    }
}

TEST_F(RadarTest, WithTheLevelsPictureTheBoxIsThePictureCutToTheMapAndThePictureCentredOnIt)
{
    const SpriteImage* picture = spriteManager.GetSpriteFromResourceID(kDemoPicture);
    ASSERT_NE(picture, nullptr);
    const double side = picture->scaledWidth;
    for (double displayWidth : {1600.0, 800.0})
    {
        const double k = displayWidth / 1600;
        Start(8000, 4000, displayWidth, kDemoPicture);
        ASSERT_EQ(world.radar.picture, picture);
        EXPECT_NEAR(world.radar.right - world.radar.left, k * side, 1e-9);
        EXPECT_NEAR(world.radar.top - world.radar.bottom, k * side / 2, 1e-9) << "the map's proportions";
        EXPECT_NEAR(world.radar.pictureX, (world.radar.left + world.radar.right) / 2, 1e-9);
        EXPECT_NEAR(world.radar.pictureY, (world.radar.bottom + world.radar.top) / 2, 1e-9);
        EXPECT_DOUBLE_EQ(world.radar.pictureScale, k);
    }
}

TEST_F(RadarTest, AMapWithoutExtentLeavesTheRadarOffInsteadOfDividingByNothing)
{
    EXPECT_FALSE(world.radar.Initialize(53006, 53066, 1600, 1200, 192, 192, 0, 0, 0, 4000, kNoPicture));
    EXPECT_EQ(world.radar.initialized, 0);
    EXPECT_FALSE(world.radar.Initialize(99, 53066, 1600, 1200, 192, 192, 0, 4000, 0, 4000, kNoPicture))
        << "no blip sprite";
    world.radar.Update();
    world.radar.Draw(); // both do nothing while not initialised
    EXPECT_EQ(world.radar.ActivePings(), 0u);
}

TEST_F(RadarTest, APointIsPingedWithinTheBandEndsIncludedAndOnlyInsideTheBox)
{
    Start(4000, 4000);
    Band(1000, 2000);
    struct Case
    {
        double x, y;
        bool pinged;
    };
    const Case cases[] = {
        {1000, 500, true},  {2000, 500, true},   {1500, 4000, true},  {0, 0, false},     {999.9, 500, false},
        {2000.1, 500, false}, {1500, 4000.5, false}, {1500, -1, false}, // beyond the map's top and bottom
    };
    for (const Case& c : cases)
    {
        world.radar.SetUpNewRadar();
        Band(1000, 2000);
        world.radar.PingPoint(c.x, c.y, Radar::kBlipEnemyAircraft);
        EXPECT_EQ(world.radar.ActivePings(), c.pinged ? 1u : 0u) << c.x << ", " << c.y;
        EXPECT_EQ(world.radar.IsPingedOnNewRadar(c.x, 0), c.x >= 1000 && c.x <= 2000);
    }
    world.radar.SetUpNewRadar();
    Band(1000, 2000);
    world.radar.PingPoint(1500, 2000, Radar::kBlipEnemyAircraft);
    const Radar::Ping ping = Pings().at(0);
    EXPECT_DOUBLE_EQ(ping.x, world.radar.left + world.radar.scale * 1500);
    EXPECT_DOUBLE_EQ(ping.y, world.radar.bottom + world.radar.scale * 2000);
}

TEST_F(RadarTest, TheSweepCrossesTheMapBothWaysAndMissesNothingWhereItsPhaseTurns)
{
    Start(4000, 2000);
    // Points across the map; every one is passed within one sweep.
    // The line turns at the left edge between two samples of its phase, so
    // the first point sits a little inside it.
    PointsOf("enemy aircraft").push_back(At(5, 1000));
    for (double x = 100; x <= 4000; x += 100)
        PointsOf("enemy aircraft").push_back(At(x, 1000));
    world.playerAircraftList.controlledAircraft = nullptr;
    std::vector<bool> seen(41, false);
    double previousLine = world.radar.sweepLineX;
    bool movedLeft = false, movedRight = false;
    for (int step = 0; step < 134; ++step) // 4/3 s: right to left and back
    {
        Step();
        movedLeft |= world.radar.sweepLineX < previousLine;
        movedRight |= world.radar.sweepLineX > previousLine;
        previousLine = world.radar.sweepLineX;
        for (const Radar::Ping& ping : Pings())
            if (ping.frame == Radar::kBlipEnemyAircraft)
                seen[static_cast<size_t>(std::lround((ping.x - world.radar.left) / world.radar.scale / 100))] = true;
    }
    EXPECT_TRUE(movedLeft && movedRight);
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_TRUE(seen[i]) << "x = " << i * 100;

    // A phase that wraps past a full turn within the step keeps the band between the two positions.
    world.radar.SetUpNewRadar();
    world.radar.sweepPhase = 2 * kPi - 0.001;
    Step();
    EXPECT_LT(world.radar.sweepPhase, 0.1);
    EXPECT_GT(world.radar.sweepMaxX, 3990.0);
    EXPECT_LT(world.radar.sweepMinX, world.radar.sweepMaxX);
    EXPECT_GT(world.radar.sweepMinX, 3900.0);
    EXPECT_DOUBLE_EQ(world.radar.sweepLineX, world.radar.left + world.radar.scale * world.radar.sweepMinX)
        << "the line at the new position";
}

TEST_F(RadarTest, WallsAreDottedAlongTheirLengthTurnedWithTheWall)
{
    Start(4000, 4000); // scale 0.064: 125 world units per 8 radar pixels
    Band(0, 4000);
    world.radar.PingWall(1000, 1000, 1000 + 124, 1000); // under 8 radar pixels
    EXPECT_EQ(world.radar.ActivePings(), 0u);

    world.radar.PingWall(1000, 1000, 1000, 1000 + 1250); // 80 radar pixels, upwards
    const std::vector<Radar::Ping> dots = Pings();
    ASSERT_EQ(dots.size(), 10u);
    for (size_t i = 0; i < dots.size(); ++i)
    {
        EXPECT_EQ(dots[i].frame, Radar::kBlipWall);
        EXPECT_DOUBLE_EQ(dots[i].angle, kPi / 2);
        EXPECT_NEAR(dots[i].y, world.radar.RadarY(1000 + 62.5 + 125.0 * static_cast<double>(i)), 1e-9);
    }

    // A wall of absurd length from bad data ends after as many dots as the table holds.
    world.radar.SetUpNewRadar();
    Band(-1e15, 1e15);
    world.radar.PingWall(0, 2000, 1e14, 2000);
    EXPECT_LE(world.radar.ActivePings(), Radar::kPingCount);
}

TEST_F(RadarTest, BossCirclesGetABlipThatGrowsWithTheirRadarRadiusUpToTheCap)
{
    Start(4000, 4000);
    struct Case
    {
        double radarRadius;
        int16_t airFrame;
    };
    const Case cases[] = {{0, 16}, {1.99, 16}, {2, 17}, {10, 21}, {21.9, 26}, {22, 27}, {500, 27}};
    for (const Case& c : cases)
    {
        const double worldRadius = c.radarRadius / world.radar.scale;
        EXPECT_EQ(world.radar.CircleFrame(worldRadius, Radar::kBlipAirBossSmallest, Radar::kBlipAirBossLargest),
                  c.airFrame)
            << c.radarRadius;
        EXPECT_EQ(world.radar.CircleFrame(worldRadius, Radar::kBlipGroundBossSmallest, Radar::kBlipGroundBossLargest),
                  c.airFrame + 12);
    }
}

TEST_F(RadarTest, EachFamilyShowsItsOwnBlipThePlayerAtTheOriginWhenNoneIsControlled)
{
    Start(4000, 4000);
    // Set in another order than the radar's: the kinds' ranks order the blips.
    PointsOf("goodies") = {At(1000, 100), At(1050, 100, 0, 1)};
    PointsOf("snake bosses") = {At(900, 100, 0, 1), At(950, 100)};
    PointsOf("ground bosses") = {At(800, 100, 1000)};
    PointsOf("air bosses") = {At(700, 100, 0)};
    PointsOf("rogues") = {At(600, 100)};
    PointsOf("enemy aircraft") = {At(500, 100)};
    PointsOf("helicopters") = {At(400, 100)};
    PointsOf("teleporters") = {At(300, 100)};
    PointsOf("ground units") = {At(200, 100)};
    PointsOf("air barriers") = {At(100, 100)};
    world.radar.warpPointShown = 1;
    world.radar.warpPointX = 1100;
    world.radar.warpPointY = 100;
    world.playerAircraftList.controlledAircraft = nullptr;
    Band(0, 4000);
    world.radar.PingFamilies();
    std::vector<int16_t> frames;
    for (const Radar::Ping& ping : Pings())
        frames.push_back(ping.frame);
    EXPECT_EQ(frames, (std::vector<int16_t>{14, 4, 7, 15, 2, 3, 16, 39, 9, 10, 5, 6, 1, 13}));
    const Radar::Ping player = Pings()[12];
    EXPECT_DOUBLE_EQ(player.x, world.radar.left);
    EXPECT_DOUBLE_EQ(player.y, world.radar.bottom);
}

TEST_F(RadarTest, BlipsFadeOverOneSecondAndAFullTableDropsTheRest)
{
    Start(4000, 4000);
    Band(0, 4000);
    world.radar.PingPoint(100, 100, Radar::kBlipGoody);
    for (int i = 0; i < 50; ++i)
    {
        world.timer.clock += 0.01;
        world.radar.UpdateNewRadar();
    }
    ASSERT_TRUE(world.radar.pings[0].active);
    EXPECT_NEAR(world.radar.pings[0].intensity, 0.5, 0.011);
    world.timer.clock = world.radar.pings[0].endTime;
    world.radar.UpdateNewRadar();
    EXPECT_EQ(world.radar.pings[0].active, 0);

    world.radar.SetUpNewRadar();
    for (uint32_t i = 0; i < Radar::kPingCount + 20; ++i)
        world.radar.AddNewRadarParticle(10, 10, Radar::kBlipGoody, 1, 0);
    EXPECT_EQ(world.radar.ActivePings(), Radar::kPingCount);
    world.radar.pings[7].active = 0;
    world.radar.AddNewRadarParticle(20, 20, Radar::kBlipWarpPoint, 1, 0);
    EXPECT_EQ(world.radar.pings[7].frame, Radar::kBlipWarpPoint) << "the first free record";
}

TEST_F(RadarTest, TheWorldsRadarShowsTheEnemyAircraftAndAnUpdateAllocatesNothing)
{
    demo_world::FillPools(20, 0);
    world.radar.SetSources(WorldRadarSources(world));
    ASSERT_EQ(world.radar.initialized, 1) << "the level build set the radar up";
    ASSERT_GT(world.enemyAircraftList.numberObjects, 0u);
    bool enemySeen = false, playerSeen = false;
    for (int i = 0; i < 300; ++i)
    {
        UpdateGameObjects(world);
        for (const Radar::Ping& ping : world.radar.pings)
        {
            enemySeen |= ping.active != 0 && ping.frame == Radar::kBlipEnemyAircraft;
            playerSeen |= ping.active != 0 && ping.frame == Radar::kBlipPlayer;
        }
    }
    EXPECT_TRUE(enemySeen);
    EXPECT_TRUE(playerSeen);
    // The radar's own updates, with every family pinging, allocate nothing at all.
    for (auto& points : kindPoints)
        points = {At(500, 500, 100, 1), At(1500, 900, 100, 0)};
    PointsOf("map barriers") = {RadarObject{100, 100, 3000, 2000, 0, 0}};
    world.radar.SetSources(kTestSources);
    const size_t radarBefore = AllocationsSoFar();
    for (int i = 0; i < 300; ++i)
        Step();
    EXPECT_EQ(AllocationsSoFar() - radarBefore, 0u);
}

} // namespace
