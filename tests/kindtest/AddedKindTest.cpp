// A kind of world object added to the game's own without an edit of the
// game's sources (the beacons, Beacons.h): a scenario file built here holds
// its records, which the scenario load reads in a step of the family's own;
// the level build starts the beacons of the level from them; the world step
// moves them; the frame draws them in their layer and rank; the controlled
// aircraft meets them through their collision family; and the radar shows
// them with their row's blip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BigEndianRecordBuilder.h"
#include "Beacons.h"
#include "ContainerBuilder.h"
#include "DemoWorld.h"
#include "GLBuffer.h"
#include "Game.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "LogCapture.h"
#include "MFile.h"
#include "MResource.h"
#include "PlatformFolders.h"
#include "PlayerAircraft.h"
#include "PlayerAircraftList.h"
#include "RecordFamilies.h"
#include "SavedGlobals.h"
#include "ScenarioDiscovery.h"
#include "ScenarioFolder.h"
#include "ScenarioLoading.h"
#include "SharedWorld.h"
#include "WiredWorld.h"
#include "World.h"
#include "WorldKinds.h"
#include "WorldTables.h"

namespace {

// The beacon records the test's scenario holds, as the layout stores them.
struct StoredBeacon
{
    uint32_t id;
    int32_t level, offsetX, offsetY, velocityX, velocityY;
};
constexpr StoredBeacon kStored[] = {
    {1000, 1, 0, 0, 0, 0},          // on the controlled aircraft, still
    {1001, 1, 2000, 0, 40, -25},    // far to the east, drifting
    {1002, 0, 1000, 300, 0, 30},    // every level, far to the north-east
    {1003, 2, 500, 500, 0, 0},      // the second level only
};
// A record cut short of its layout.
constexpr uint32_t kShortID = 1004;

std::vector<uint8_t> StoredBytes(const StoredBeacon& beacon)
{
    BigEndianRecordBuilder record(beacon_layout::kRecordSize);
    record.U32(beacon_layout::kLevelOffset, static_cast<uint32_t>(beacon.level))
        .U32(beacon_layout::kOffsetXOffset, static_cast<uint32_t>(beacon.offsetX))
        .U32(beacon_layout::kOffsetYOffset, static_cast<uint32_t>(beacon.offsetY))
        .U32(beacon_layout::kVelocityXOffset, static_cast<uint32_t>(beacon.velocityX))
        .U32(beacon_layout::kVelocityYOffset, static_cast<uint32_t>(beacon.velocityY));
    return record.Data();
}

// The demo scenario of the build tree with the beacon records added, under
// the demo's own file name in a folder of the test's.
bool WriteScenarioWithBeacons(ScenarioFolder& folder)
{
    const std::string built = std::filesystem::current_path().string();
    platform::SetApplicationFolderOverride(built);
    bool found = FindAllScenarios() && StartScenarioLoad(scenarioDefaultIndex);
    const std::string fileName = found ? scenarioName.Data() : "";
    // The copy keeps the byte order the demo file is stored in.
    ContainerBuilder builder(MFile::currentEndianness);
    if (found)
    {
        for (uint32_t i = 0; i < scenarioResourceFile.GetResourceCount(); ++i)
        {
            std::unique_ptr<MResource> resource(scenarioResourceFile.GetResourceByIndex(i));
            if (resource == nullptr)
            {
                found = false;
                break;
            }
            const uint8_t* data = resource->GetResourceDataPointer();
            builder.Add(resource->GetResourceType(), resource->GetResourceID(),
                        std::vector<uint8_t>(data, data + resource->GetResourceLength()));
        }
        scenarioResourceFile.CloseResourceFile();
    }
    platform::SetApplicationFolderOverride(folder.ApplicationPath());
    MFile::currentEndianness = MFile::hostEndianness;
    if (!found)
        return false;
    for (const StoredBeacon& beacon : kStored)
        builder.Add(beacon_layout::kType, beacon.id, StoredBytes(beacon));
    std::vector<uint8_t> cut = StoredBytes(kStored[0]);
    cut.resize(12);
    builder.Add(beacon_layout::kType, kShortID, cut);
    return folder.Write(fileName, builder);
}

class AddedKind : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(std::filesystem::is_directory("Orvex Saltra Data")) << "the build makes the data folder";
        // Before the start-up and before any world that holds beacons.
        AddBeaconKind();
        ASSERT_TRUE(demo_world::ProgramGlobals());
        // What the start-up sets up for drawing (the radar's blips among it),
        // then the test's own scenario in the demo's place.
        ASSERT_TRUE(demo_world::Load(true));
        demo_world::Unload();
        LoadTheScenario();
    }
    static void TearDownTestSuite()
    {
        demo_world::Unload();
        wired.reset();
    }
    // Loads the test's scenario step by step, as the load screen does.
    static void LoadTheScenario()
    {
        ScenarioFolder folder;
        ASSERT_TRUE(WriteScenarioWithBeacons(folder));
        LogCapture log;
        ASSERT_TRUE(FindAllScenarios());
        ASSERT_TRUE(StartScenarioLoad(scenarioDefaultIndex));
        for (int32_t step = 0; step < ScenarioLoadStepCount(); step++)
            ReadScenarioItem(world, step);
        ASSERT_TRUE(EndScenarioLoad());
        MFile::currentEndianness = MFile::hostEndianness;
        loadLog = log.Content();
        // A world made after the kind was added, and after the load, so its
        // layers are the scenario's map's.
        wired = std::make_unique<WiredWorld>();
    }
    void SetUp() override
    {
        ASSERT_NE(wired, nullptr);
        if (scenarioLoaded == 0)
            LoadTheScenario();
        World& w = *wired->w;
        demo_world::SoundPlayerAtStart();
        w.control.gameActive = 0;
        w.start.worldStartClock = 1000.0;
        w.start.worldRandomSeed = 11;
        ASSERT_TRUE(BeginNewGame(w, 0) && InitializeGameMode(w));
        ASSERT_NE(w.playerAircraftList.controlledAircraft, nullptr);
        ASSERT_NE(Beacons(w), nullptr);
    }
    void TearDown() override
    {
        World& w = *wired->w;
        w.control.gameActive = 0;
        w.sources.drawPass = nullptr;
    }
    static World& W() { return *wired->w; }
    static inline std::unique_ptr<WiredWorld> wired;
    static inline std::string loadLog;
};

TEST_F(AddedKind, TheLoadReadsTheFamilysRecordsInAStepOfItsOwn)
{
    // One step more than the game's own families take, which reads the beacons.
    ASSERT_EQ(ScenarioLoadStepCount(), kNumberScenarioLoadSteps + 1);
    const RecordFamily* last = RecordFamilyOfLoadStep(kNumberScenarioLoadSteps);
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last->loadText, "beacon records read...");
    // The start-up readied the manager and handed it the program's table.
    EXPECT_TRUE(beaconManager.initialized);
    EXPECT_EQ(beaconManager.tables, world.tables);

    ASSERT_EQ(beaconManager.count, std::size(kStored));
    for (const StoredBeacon& stored : kStored)
    {
        SCOPED_TRACE(stored.id);
        const BeaconRecord* record = beaconManager.Find(stored.id);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->level, stored.level);
        EXPECT_EQ(record->offsetX, stored.offsetX);
        EXPECT_EQ(record->offsetY, stored.offsetY);
        EXPECT_EQ(record->velocityX, stored.velocityX);
        EXPECT_EQ(record->velocityY, stored.velocityY);
    }
    EXPECT_EQ(beaconManager.Find(kShortID), nullptr);
    EXPECT_NE(loadLog.find("The beacon record 1004 is too short; it is left out."), std::string::npos);
}

TEST_F(AddedKind, TheLevelBuildStartsTheLevelsBeaconsAroundTheAircraft)
{
    World& w = W();
    const BeaconPool& pool = *Beacons(w);
    EXPECT_EQ(pool.Live(), 3u) << "the first level's and every level's, not the second level's";
    // The beacon of offset 0 stands where the aircraft was placed (the level
    // build's first step moves the aircraft a little); the others started by
    // their offsets from it, and have drifted for the time of that step.
    const Beacon* origin = Beacons(w)->FromRecord(kStored[0].id);
    ASSERT_NE(origin, nullptr);
    const PlayerAircraft& ship = *w.playerAircraftList.controlledAircraft;
    EXPECT_LT(std::hypot(origin->x - ship.x, origin->y - ship.y), ship.collisionRadius + BeaconPool::kRadius);
    for (const StoredBeacon& stored : kStored)
    {
        SCOPED_TRACE(stored.id);
        const Beacon* beacon = Beacons(w)->FromRecord(stored.id);
        if (stored.level == 2)
        {
            EXPECT_EQ(beacon, nullptr);
            continue;
        }
        ASSERT_NE(beacon, nullptr);
        const double drift = w.timer.clock - w.start.worldStartClock;
        EXPECT_NEAR(beacon->x - origin->x, stored.offsetX + stored.velocityX * drift, 1e-9);
        EXPECT_NEAR(beacon->y - origin->y, stored.offsetY + stored.velocityY * drift, 1e-9);
        EXPECT_EQ(beacon->velocityX, stored.velocityX);
        EXPECT_EQ(beacon->velocityY, stored.velocityY);
    }
}

TEST_F(AddedKind, TheWorldStepMovesTheBeaconsByTheWorldsTime)
{
    World& w = W();
    BeaconPool& pool = *Beacons(w);
    struct Start
    {
        uint32_t id;
        double x, y, velocityX, velocityY;
    };
    std::vector<Start> starts;
    for (const Beacon& beacon : pool.slots)
        if (beacon.active)
            starts.push_back({beacon.recordID, beacon.x, beacon.y, beacon.velocityX, beacon.velocityY});
    ASSERT_EQ(starts.size(), 3u);
    constexpr int kSteps = 60;
    const double clock = w.timer.clock;
    for (int i = 0; i < kSteps; ++i)
        UpdateGameObjects(w);
    const double elapsed = w.timer.clock - clock;
    ASSERT_GT(elapsed, 0.0);
    for (const Start& start : starts)
    {
        SCOPED_TRACE(start.id);
        const Beacon* beacon = pool.FromRecord(start.id);
        ASSERT_NE(beacon, nullptr);
        EXPECT_NEAR(beacon->x, start.x + start.velocityX * elapsed, 1e-6);
        EXPECT_NEAR(beacon->y, start.y + start.velocityY * elapsed, 1e-6);
    }
    // The drifting one has moved at all.
    EXPECT_GT(std::abs(pool.FromRecord(1001)->x - starts[1].x), 1.0);
}

TEST_F(AddedKind, TheFrameDrawsTheBeaconsInTheAirBetweenTheGoodiesAndTheShots)
{
    World& w = W();
    for (int i = 0; i < 5; ++i)
        UpdateGameObjects(w);
    static std::vector<std::string> heard;
    SavedGlobals quiet(glBuffer.contextDisabled);
    glBuffer.contextDisabled = 1;
    w.sources.drawPass = [](const char* item) { heard.emplace_back(item); };

    heard.clear();
    DrawWorldFrame(w);
    const auto beacons = std::find(heard.begin(), heard.end(), "beacons");
    ASSERT_NE(beacons, heard.end());
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "beacons"), 1);
    // Drawn over the ground and the air's lower ranks, under the air's higher
    // ranks and everything over the air.
    const char* const below[] = {"map barriers", "carrier", "teleporters", "air barriers", "snake bosses",
                                 "air bosses", "goody glows", "goodies"};
    const char* const above[] = {"projectile glows and projectiles", "helicopters", "enemy aircraft", "rogues",
                                 "debris", "particles", "clouds"};
    for (const char* name : below)
    {
        if (const auto at = std::find(heard.begin(), heard.end(), name); at != heard.end())
        {
            EXPECT_LT(at, beacons) << name;
        }
    }
    for (const char* name : above)
    {
        if (const auto at = std::find(heard.begin(), heard.end(), name); at != heard.end())
        {
            EXPECT_GT(at, beacons) << name;
        }
    }

    // With no beacon live there is nothing of them to draw.
    Beacons(w)->Clear();
    heard.clear();
    DrawWorldFrame(w);
    EXPECT_EQ(std::find(heard.begin(), heard.end(), "beacons"), heard.end());
}

TEST_F(AddedKind, TheControlledAircraftMeetsTheBeaconItStandsOn)
{
    World& w = W();
    BeaconPool& pool = *Beacons(w);
    Beacon& onShip = *pool.FromRecord(1000);
    // The aircraft may still spin in from the warp: the beacon is kept under
    // it until the collision pass takes it.
    for (int i = 0; i < 600 && onShip.shipMeetings == 0; ++i)
    {
        const PlayerAircraft& ship = *w.playerAircraftList.controlledAircraft;
        onShip.x = ship.x;
        onShip.y = ship.y;
        UpdateGameObjects(w);
    }
    EXPECT_GT(onShip.shipMeetings, 0u);
    EXPECT_EQ(pool.FromRecord(1001)->shipMeetings, 0u) << "far away";
    EXPECT_EQ(pool.FromRecord(1002)->shipMeetings, 0u) << "far away";
    // Its row's family says what meets it.
    const KindCollision* collision = KindCollisionOf(kCollisionBeacon);
    ASSERT_NE(collision, nullptr);
    EXPECT_TRUE(collision->shipAlways);
}

TEST_F(AddedKind, TheRadarShowsEveryBeaconWithTheRowsBlip)
{
    World& w = W();
    ASSERT_EQ(w.radar.initialized, 1) << "the level build sets the radar up";
    ASSERT_EQ(w.radar.warpPointShown, 0) << "the radar's own blip of that frame is not shown yet";
    const BeaconPool& pool = *Beacons(w);
    std::vector<uint32_t> pinged;
    // A whole sweep and more: every beacon lies in the box.
    for (int i = 0; i < 3000 && pinged.size() < pool.Live(); ++i)
    {
        UpdateGameObjects(w);
        const double now = w.radar.videoTimer->clock;
        for (const Radar::Ping& ping : w.radar.pings)
        {
            if (ping.active == 0 || ping.frame != kBeaconBlip || ping.startTime != now)
                continue;
            // A new blip of the beacons' frame stands where a beacon shows.
            bool onABeacon = false;
            for (const Beacon& beacon : pool.slots)
                if (beacon.active && std::abs(ping.x - w.radar.RadarX(beacon.x)) < 1.0 &&
                    std::abs(ping.y - w.radar.RadarY(beacon.y)) < 1.0)
                {
                    onABeacon = true;
                    if (std::find(pinged.begin(), pinged.end(), beacon.recordID) == pinged.end())
                        pinged.push_back(beacon.recordID);
                }
            EXPECT_TRUE(onABeacon) << "a blip at " << ping.x << ", " << ping.y;
        }
    }
    std::sort(pinged.begin(), pinged.end());
    EXPECT_EQ(pinged, (std::vector<uint32_t>{1000, 1001, 1002}));
}

TEST_F(AddedKind, ANewGameEmptiesThePoolAndTheUnloadDeletesTheRecords)
{
    World& w = W();
    ASSERT_GT(Beacons(w)->Live(), 0u);
    FreshWorld(w, WorldStart::NewGame);
    EXPECT_EQ(Beacons(w)->Live(), 0u);

    LogCapture log;
    demo_world::Unload();
    EXPECT_EQ(beaconManager.count, 0u);
    EXPECT_TRUE(log.Contains("Deleting beacon resources."));
    // The shared world was made before the kind was added: it has no pool,
    // and the passes that walk the kinds leave it alone.
    EXPECT_EQ(Beacons(world), nullptr);
}

TEST(AddedRecordFamily, ARowWithoutALoadStepOrSummaryIsRefused)
{
    AddBeaconKind();
    const int32_t steps = ScenarioLoadStepCount();
    RecordFamily noRead = beaconFamily;
    noRead.read = nullptr;
    RecordFamily noText = beaconFamily;
    noText.loadText = nullptr;
    for (const RecordFamily& family : {noRead, noText})
    {
        LogCapture log;
        EXPECT_FALSE(AddRecordFamily(family));
        EXPECT_TRUE(log.Contains("The record family beacons has no load step or no summary line; it is not added."));
    }
    EXPECT_EQ(ScenarioLoadStepCount(), steps);
}

} // namespace
