// The teleporter's life: start, wandering and bouncing, the disarmed cycle
// after the ship emerges, damage stages and destruction; and the world's ship
// pass, which takes the ship to the destination the record chooses and
// refuses where the rules say so. Nothing allocates in play.
#include <array>
#include <cmath>

#include "AllocationCounter.h"
#include "CollisionDetection.h"
#include "DamageRules.h"
#include "Logger.h"
#include "SharedWorld.h"
#include "TeleporterFixture.h"
#include "World.h"

namespace {

using namespace teleporter_test;

constexpr double kPi = 3.14159265358979323846;

using TeleporterTest = TeleporterFixture;

TEST_F(TeleporterTest, AStillTeleporterKeepsItsPlaceAndHeadingWhileItsRingSpins)
{
    TeleporterPropertiesResource r = PlainRecord();
    r.bodySpins = 1, r.minimumBodySpin = r.maximumBodySpin = 90;
    ASSERT_TRUE(LoadRecords({r}));
    ASSERT_TRUE(MakePool());
    Teleporter* t = Start(0, 7, 100, -50, 1.0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->teleporterNumber, 7u);
    EXPECT_EQ(t->speed, 0.0f);
    EXPECT_EQ(t->state, Teleporter::kReady);
    EXPECT_TRUE(t->CanTakeShip());
    const float angle = t->bodyAngle;
    Step(50);
    EXPECT_EQ(t->x, 100.0f);
    EXPECT_EQ(t->y, -50.0f);
    EXPECT_FLOAT_EQ(t->heading, 1.0f);
    EXPECT_NEAR(std::remainder(t->bodyAngle - angle - 0.5 * kPi / 2, 2 * kPi), 0.0, 1e-3) << "90 degrees/s for 0.5 s";
    EXPECT_EQ(t->body.x, 100.0);

    // Started by resource ID, its number is the ID.
    Teleporter* byID = nullptr;
    ASSERT_TRUE(pool->StartTeleporterWithResourceID(1000, 0, 0, 0, 32, &byID));
    EXPECT_EQ(byID->teleporterNumber, 1000u);
}

TEST_F(TeleporterTest, AWanderingTeleporterBouncesOffTheEdgeZone)
{
    TeleporterPropertiesResource r = PlainRecord();
    r.wanders = 1, r.minimumSpeed = r.maximumSpeed = 50;
    r.minimumStraightTime = r.maximumStraightTime = 1000; // no turn of its own meanwhile
    r.minimumHeadingChange = r.maximumHeadingChange = 0;
    ASSERT_TRUE(LoadRecords({r}));
    ASSERT_TRUE(MakePool());
    const CollisionZone& zone = world.field.edgeZone;
    const struct
    {
        const char* what;
        double x, y, heading, turned;
    } cases[] = {
        {"heading right past the right edge", zone.maxX + 1, 0, kPi / 2, 3 * kPi / 2},
        {"heading up past the top edge", 0, zone.maxY + 1, 0, kPi},
        {"heading left inside stays", zone.maxX - 100, 0, 3 * kPi / 2, 3 * kPi / 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Teleporter* t = Start(0, 1, c.x, c.y, c.heading);
        ASSERT_NE(t, nullptr);
        t->nextTurnTime = 1e9f;
        Step();
        EXPECT_NEAR(t->heading, c.turned, 1e-5);
        EXPECT_EQ(t->targetHeading, t->heading);
        t->state = Teleporter::kInactive;
        Step();
    }
}

TEST_F(TeleporterTest, AfterTheShipEmergesItStaysClosedUntilTheShipHasGoneAndTheDelayIsOver)
{
    ASSERT_TRUE(LoadRecords({PlainRecord()}));
    ASSERT_TRUE(MakePool());
    Teleporter* t = Start(0, 1, 0, 0);
    ASSERT_NE(t, nullptr);
    PlacePlayer(10, 10);
    const double emerged = timer.clock;
    t->ShipEmerged();
    EXPECT_FALSE(t->CanTakeShip());
    Step(1000); // ten seconds with the ship inside the capture radius
    EXPECT_EQ(t->armed, 0u);
    EXPECT_EQ(t->shipInside, 1u);
    EXPECT_EQ(world.field.entriesUsed, 0u) << "a closed teleporter is not in the grid";
    player.x = 100; // gone
    Step();
    EXPECT_EQ(t->shipInside, 0u);
    EXPECT_EQ(t->armed, 0u);
    Step();
    EXPECT_EQ(t->armed, 1u) << "the delay of 5 s is long over";
    Step();
    EXPECT_GT(world.field.entriesUsed, 0u);

    // Gone at once: it opens only once 5 s have passed since the teleport.
    t->ShipEmerged();
    player.x = 500;
    int steps = 0;
    while (t->armed == 0 && steps < 1000)
    {
        Step();
        steps++;
    }
    EXPECT_GT(timer.clock, emerged + 5.0);
    EXPECT_NEAR(steps, 501, 1);
}

TEST_F(TeleporterTest, HitsPutItInTheHitStateAndTheLastDestroysIt)
{
    TeleporterPropertiesResource r = PlainRecord();
    r.damageable = 1;
    r.damageStageFlag[0] = r.damageStageFlag[1] = 1;
    ASSERT_TRUE(LoadRecords({r}));
    ASSERT_TRUE(MakePool());
    Teleporter* t = Start(0, 1, 0, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->damageThreshold[0], 200.0f / 3.0f);
    EXPECT_FLOAT_EQ(t->damageThreshold[1], 100.0f / 3.0f);
    EXPECT_EQ(t->damageThreshold[2], -1.0f);
    const uint32_t destroyedBefore = world.statistics.events[kCombatTeleporterDestroyed];
    EXPECT_FALSE(DamageTeleporter(world, t, 10, 5, 5));
    EXPECT_EQ(t->state, Teleporter::kHit);
    EXPECT_FALSE(t->CanTakeShip()) << "a teleporter that was hit no longer takes the ship";
    EXPECT_TRUE(DamageTeleporter(world, t, 90, 0, 0)) << "exactly 0 destroys it";
    EXPECT_EQ(t->state, Teleporter::kDestroyed);
    EXPECT_EQ(world.statistics.events[kCombatTeleporterDestroyed], destroyedBefore + 1);
    EXPECT_FALSE(DamageTeleporter(world, t, 10, 0, 0)) << "nothing more to destroy";
    EXPECT_TRUE(t->objectActive) << "drawn once more";
    Step();
    EXPECT_FALSE(t->objectActive);
    EXPECT_EQ(pool->numberObjects, 0u);

    // A record that is not damageable takes no harm.
    r.damageable = 0;
    Teleporter* solid = Start(0, 1, 0, 0);
    solid->properties.damageable = 0;
    EXPECT_FALSE(DamageTeleporter(world, solid, 1000, 0, 0));
    EXPECT_EQ(solid->state, Teleporter::kReady);
}

// The ship pass over teleporters started from records of the given modes.
class TeleportationTest : public TeleporterFixture
{
protected:
    void SetUp() override
    {
        // The ship pass reads the world's controlled aircraft.
        players.pool = &world.playerAircraftList;
        TeleporterFixture::SetUp();
        player.collisionRadius = 10;
        player.collisionRadiusSquared = 100;
        player.active = 1;
    }
    // Loads one record per mode and starts teleporters (record, number, x, y).
    void Build(std::vector<uint32_t> modes, std::vector<std::array<double, 4>> placed)
    {
        std::vector<TeleporterPropertiesResource> records;
        for (uint32_t mode : modes)
        {
            TeleporterPropertiesResource r = PlainRecord();
            r.destinationMode = mode;
            r.destinationDistance = 256;
            records.push_back(r);
        }
        ASSERT_TRUE(LoadRecords(records));
        live.collisions = &world.field;
        live.playerAircraftList = players.pool;
        tables.records.teleporters = manager.get();
        live.tables = &tables;
        live.effects = &liveClock;
        ASSERT_TRUE(live.Initialize());
        started.clear();
        for (const auto& p : placed)
            started.push_back(Start(static_cast<uint32_t>(p[0]), static_cast<uint32_t>(p[1]), p[2], p[3]));
        Step();
    }
    // The ship at (x, y), one ship pass; true when it was teleported.
    bool Pass(double x, double y)
    {
        PlacePlayer(x, y);
        player.trails.teleported = 0;
        const uint32_t before = world.statistics.game[kGameTeleportations];
        CollisionDetectionShip(world);
        return world.statistics.game[kGameTeleportations] > before && player.trails.teleported == 1;
    }
    // The ship pass walks the world's teleporters: the test's stand there,
    // and the pool goes back to how the test found it.
    Teleporter* Start(uint32_t index, uint32_t number, double x, double y)
    {
        Teleporter* teleporter = nullptr;
        return live.StartTeleporter(index, number, x, y, 0.0, 32.0, &teleporter) ? teleporter : nullptr;
    }
    void Step(int steps = 1)
    {
        for (int i = 0; i < steps; i++)
        {
            timer.clock += timer.FrameDuration();
            world.field.ClearSectors();
            live.Update();
        }
    }
    void TearDown() override
    {
        live.Clear();
        TeleporterFixture::TearDown();
    }
    TeleporterList& live = world.teleporterList;
    SavedGlobals livePool{live.initialized, live.LinkedObjectList<Teleporter>::initialized, live.videoTimer,
                          live.teleporterManager, live.complexity, live.collisions, live.playerAircraftList,
                          live.tables, live.effects};
    // The world's pool times by the test's clock, lent through an effects'
    // table that holds nothing else (its teleporters draw from their own
    // generators, as the world's pool lent no table did).
    const EffectPools liveClock = [this] {
        EffectPools table;
        table.timer = &timer;
        return table;
    }();
    std::vector<Teleporter*> started;
};

TEST_F(TeleportationTest, ModeSixTakesTheShipToTheNextOfItsNumberAndBack)
{
    Build({6}, {{0, 7, -400, 0}, {0, 7, 400, 0}, {0, 3, 0, 400}});
    ASSERT_TRUE(Pass(-400, 5));
    EXPECT_EQ(player.x, 400.0);
    EXPECT_EQ(player.y, 0.0);
    EXPECT_EQ(started[1]->armed, 0u);
    EXPECT_EQ(started[0]->armed, 1u) << "the source stays open";
    Step();
    EXPECT_FALSE(Pass(400, -5)) << "the one it came out of is closed";
    // Open again: from the second back to the first (the list is walked from its head again).
    started[1]->armed = 1;
    Step();
    ASSERT_TRUE(Pass(400, -5));
    EXPECT_EQ(player.x, -400.0);
    // The only one of its number returns the ship to itself and closes.
    ASSERT_TRUE(Pass(0, 400));
    EXPECT_EQ(player.x, 0.0);
    EXPECT_EQ(player.y, 400.0);
    EXPECT_EQ(started[2]->armed, 0u);
}

TEST_F(TeleportationTest, PointDestinationsStayOnTheMapAndTheRulesRefuseTheShip)
{
    // Mode 2 with a single teleporter, and mode 3 near the right edge.
    Build({2, 3}, {{0, 1, 0, 0}, {1, 1, world.field.mapMaxX - 20, 0}});
    // Two teleporters are in the pool: keep the mode 2 one alone.
    started[1]->state = Teleporter::kInactive;
    Step();
    ASSERT_TRUE(Pass(5, 5));
    EXPECT_GE(player.x, world.field.mapMinX);
    EXPECT_LE(player.x, world.field.mapMaxX);
    EXPECT_GE(player.y, world.field.mapMinY);
    EXPECT_LE(player.y, world.field.mapMaxY);

    Teleporter* edge = Start(1, 1, world.field.mapMaxX - 20, 0);
    ASSERT_NE(edge, nullptr);
    started[0]->state = Teleporter::kInactive;
    Step(2);
    bool clamped = false;
    for (int trip = 0; trip < 20; trip++)
    {
        ASSERT_TRUE(Pass(world.field.mapMaxX - 20, 0));
        EXPECT_LE(player.x, world.field.mapMaxX);
        const double d = std::hypot(player.x - (world.field.mapMaxX - 20), player.y);
        clamped |= player.x == world.field.mapMaxX;
        if (player.x != world.field.mapMaxX)
        {
            EXPECT_NEAR(d, 256.0, 1e-6);
        }
    }
    EXPECT_TRUE(clamped) << "some trips would have left the map";

    // Refused: in a warp, beyond the capture radius, or by a teleporter that was hit.
    player.warpSpin = 1;
    EXPECT_FALSE(Pass(world.field.mapMaxX - 20, 0));
    player.warpSpin = 0;
    EXPECT_FALSE(Pass(world.field.mapMaxX - 20, 40));
    edge->state = Teleporter::kHit;
    EXPECT_FALSE(Pass(world.field.mapMaxX - 20, 0));
}

TEST_F(TeleportationTest, ThePoolAndTheShipPassAllocateNothing)
{
    Build({6}, {});
    // The trace log is off while counting, as in a game without log files.
    SavedGlobals logOff(Logger::logger);
    Logger::logger = nullptr;
    const size_t before = AllocationsSoFar();
    uint32_t count = 0;
    for (int i = 0; i < TeleporterList::kCapacity + 5; i++)
        count += Start(0, i % 3, -900 + 17.0 * i, 0) != nullptr ? 1 : 0;
    for (int i = 0; i < 200; i++)
    {
        Step();
        Pass(-900 + 17.0 * (i % 90), 0);
    }
    EXPECT_EQ(AllocationsSoFar() - before, 0u);
    EXPECT_EQ(count, TeleporterList::kCapacity - 1u);
}

} // namespace
