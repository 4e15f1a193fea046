// A scenario of player aircraft for the tests: 'SHIP' records written in a
// chosen byte order with their sprite sheets (frame counts as the records
// name them), read by a sprite manager and a player aircraft manager of the
// test's own, and a pool of aircraft started from them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ContainerBuilder.h"
#include "EffectPools.h"
#include "LogCapture.h"
#include "MFile.h"
#include "OpenedContainer.h"
#include "PlayerAircraftList.h"
#include "PlayerAircraftManager.h"
#include "RecordTables.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "SpriteManager.h"
#include "SpriteRecord.h"
#include "SpriteImage.h"
#include "SpriteRecordBuilder.h"
#include "VideoTimer.h"
#include "WorldTables.h"
#include "World.h"

namespace player_test {

constexpr uint32_t kNormalSheet = 21000, kRollSheet = 21001, kFullRollSheet = 21002, kLoopSheet = 21003;
constexpr uint32_t kContrailSheet = 21500, kSwooshSheet = 21501;
constexpr uint32_t kRollFrames = 8, kFullRollFrames = 14, kLoopFrames = 15;

// A record of an agile aircraft: normal (2 frames), roll, full-roll and loop
// images, every maneuver allowed.
inline PlayerAircraftPropertiesResource AgileRecord()
{
    PlayerAircraftPropertiesResource r;
    MakeDefaultPlayerAircraftRecord(&r);
    r.normalImageEnabled = 1;
    r.normalImageID = kNormalSheet;
    r.rollImageEnabled = 1;
    r.rollImageID = kRollSheet;
    r.rollFrameCount = kRollFrames;
    r.fullRollImageEnabled = 1;
    r.fullRollImageID = kFullRollSheet;
    r.fullRollFrameCount = kFullRollFrames;
    r.loopImageEnabled = 1;
    r.loopImageID = kLoopSheet;
    r.loopFrameCount = kLoopFrames;
    r.fullRollEnabled = r.fullLoopEnabled = r.halfLoopEnabled = r.knifeEdgeEnabled = 1;
    r.strafingEnabled = r.aerobrakeEnabled = 1;
    r.maneuverRepeatDelay = 0.5f;
    r.cruiseSpeed = 100;
    r.maximumSpeed = 200;
    r.accelerationTime = 1;
    r.collisionCircleCount = 1;
    r.collisionCircleUsed[0] = 1;
    r.collisionCircleY[0] = 4;
    r.collisionCircleRadius[0] = 8;
    std::snprintf(r.name1, sizeof(r.name1), "Kestrel");
    return r;
}

inline std::vector<uint8_t> RecordBytes(const PlayerAircraftPropertiesResource& record, int order)
{
    std::vector<uint8_t> bytes(sizeof(record));
    RecordLayout::Write(record, PlayerAircraftLayout::kFields, order != ResourceLayout::HostByteOrder(),
                        bytes.data());
    return bytes;
}

class PlayerAircraftFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sprites->Initialize());
        // The weapons, explosions and particles the records name are empty kinds.
        manager->tables = EmptyRecordTables();
        ASSERT_TRUE(manager->Initialize());
        timer.ResetTiming(videoTimerFixedStep);
        timer.clock = 100.0;
        effects.timer = &timer;
        // The aircraft draw from the world's generator: every test starts it
        // where a process's first test finds it, whatever ran before.
        saved.Save(world.random.currentSeed, world.random.numberCranks);
        world.random.Seed(RandomNumber::kInitialSeed);
    }
    void TearDown() override
    {
        pool.reset();
        manager.reset();
        sprites.reset();
        saved.Restore();
    }

    // The four sheets of AgileRecord, in `order`.
    static void AddSheets(ContainerBuilder& builder)
    {
        auto sheet = [&](uint32_t id, uint32_t frames, uint32_t across, uint32_t down, double rate) {
            builder.Add(SpriteRecord::kResourceType, id,
                        SpriteRecordBuilder::FrameGrid(builder.ByteOrder(), frames, across, down, rate));
        };
        sheet(kNormalSheet, 2, 2, 1, 10);
        sheet(kRollSheet, kRollFrames, 4, 2, 0);
        sheet(kFullRollSheet, kFullRollFrames, 4, 4, 0);
        sheet(kLoopSheet, kLoopFrames, 4, 4, 0);
        sheet(kContrailSheet, 1, 1, 1, 0);
        sheet(kSwooshSheet, 1, 1, 1, 0);
    }

    // Writes the records (IDs from 1000) and the sheets in `order` and reads them.
    bool Load(const std::vector<std::vector<uint8_t>>& records, int order)
    {
        ContainerBuilder builder(order);
        AddSheets(builder);
        for (size_t i = 0; i < records.size(); i++)
            builder.Add(PlayerAircraftLayout::kType, PlayerAircraftLayout::kFirstID + static_cast<uint32_t>(i),
                        records[i]);
        if (!opened.Open(builder, "Aircraft.orvx"))
            return false;
        for (uint32_t id : {kNormalSheet, kRollSheet, kFullRollSheet, kLoopSheet, kContrailSheet, kSwooshSheet})
            if (!sprites->InitializeNewSprite(opened.File(), id))
                return false;
        return manager->ReadPlayerAircraftResources(opened.File(), nullptr);
    }

    // A pool lending `lent` to its aircraft (none: a table of the fixture's
    // records alone: values as stored, no cheat); the pool reads the
    // fixture's records through it, and the aircraft their weapons',
    // explosions' and particles' kinds (empty ones where it names none).
    bool MakePool(WorldTables* lent = nullptr)
    {
        WorldTables* table = lent != nullptr ? lent : &recordsOnly;
        table->records.playerAircraft = manager.get();
        const WorldRecords& empty = EmptyRecordTables()->records;
        if (table->records.weapons == nullptr)
            table->records.weapons = empty.weapons;
        if (table->records.explosions == nullptr)
            table->records.explosions = empty.explosions;
        if (table->records.particles == nullptr)
            table->records.particles = empty.particles;
        pool = std::make_unique<PlayerAircraftList>();
        pool->tables = table;
        pool->hud = &world.hud;
        pool->random = &world.random;
        pool->effects = &effects;
        return pool->Initialize();
    }

    // One world step of the fixed-step clock.
    void Step(PlayerAircraft& aircraft)
    {
        timer.clock += timer.FrameDuration();
        aircraft.Update();
    }

    SavedGlobals saved{MFile::currentEndianness, SpriteManager::spriteManager, VideoTimer::videoTimer};
    LogCapture log;
    VideoTimer timer;
    // The effects the pool is lent: the test's clock alone.
    EffectPools effects;
    std::unique_ptr<SpriteManager> sprites = std::make_unique<SpriteManager>();
    std::unique_ptr<PlayerAircraftManager> manager = std::make_unique<PlayerAircraftManager>();
    std::unique_ptr<PlayerAircraftList> pool;
    // The table of a pool made without one of the test's (the other kinds empty).
    WorldTables recordsOnly = *EmptyRecordTables();
    OpenedContainer opened;
};

} // namespace player_test
