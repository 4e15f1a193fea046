// Air barriers for the tests: 'EBAR' records written in a chosen byte order
// with their sprite sheets (a 40 x 40 body, segments 40 long, a front post 20
// and a rear post 30 long), read by a sprite manager and an air barrier
// manager of the test's own, a pool over them and a collision field over
// [-1000, 1000].
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AirBarrierList.h"
#include "AirBarrierManager.h"
#include "Collisions.h"
#include "ContainerBuilder.h"
#include "EffectPools.h"
#include "LogCapture.h"
#include "MFile.h"
#include "OpenedContainer.h"
#include "RandomNumber.h"
#include "RecordTables.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "StandInPlayer.h"
#include "SpriteManager.h"
#include "SpriteRecord.h"
#include "SpriteRecordBuilder.h"
#include "Trigonometry.h"
#include "VideoTimer.h"
#include "WorldTables.h"
#include "World.h"

namespace air_barrier_test {

constexpr uint32_t kBodySheet = 23600, kSegmentSheet = 23601, kFrontSheet = 23602, kRearSheet = 23603;

// Three segments between the posts (170 long), the body and anchor in the
// middle, one damageable circle of 16 about the body, a damageable beam, 100
// hit points, no spin.
inline AirBarrierPropertiesResource WallRecord()
{
    AirBarrierPropertiesResource r;
    MakeDefaultAirBarrierRecord(&r);
    r.bodyImageFlag = 1, r.bodyImageID = kBodySheet;
    r.segmentImageFlag = 1, r.segmentImageID = kSegmentSheet;
    r.frontPostImageFlag = 1, r.frontPostImageID = kFrontSheet;
    r.rearPostImageFlag = 1, r.rearPostImageID = kRearSheet;
    r.segmentCount = 3;
    r.circleCount = 1, r.circleFlags[0] = 1, r.circleRadius[0] = 16.0f;
    r.circlesDamageable = r.beamDamageable = 1;
    r.hitPointsMinimum = r.hitPointsMaximum = 100.0f;
    r.spinFlag = 0;
    return r;
}

inline std::vector<uint8_t> RecordBytes(const AirBarrierPropertiesResource& record, int order)
{
    std::vector<uint8_t> bytes(sizeof(record));
    AirBarrierManager::WriteRecord(record, order, bytes.data());
    return bytes;
}

inline std::vector<uint8_t> Sheet(int order, uint32_t width, uint32_t height)
{
    return SpriteRecordBuilder(order)
        .Format(SpriteRecord::kRGBA)
        .Size(width, height)
        .Grid(1, 1)
        .Frames(0, 0)
        .Fill({255, 200, 80, 255})
        .Build();
}

class AirBarrierFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(trigonometry.Initialize());
        ASSERT_TRUE(sprites->Initialize());
        manager->tables = EmptyRecordTables();
        ASSERT_TRUE(manager->Initialize());
        timer.ResetTiming(videoTimerFixedStep);
        timer.clock = 100.0;
        VideoTimer::videoTimer = &timer;
        effects.timer = &timer;
        effects.enemies = &enemies;
        ASSERT_TRUE(field.Initialize());
        field.SetCollisionField(-1000, 1000, -1000, 1000);
        world.random.Seed(1234);
    }
    void TearDown() override
    {
        pool.reset();
        manager.reset();
        sprites.reset();
        saved.Restore();
    }

    // Writes the records (IDs from 1000) and the sheets in `order` and reads them.
    bool Load(const std::vector<std::vector<uint8_t>>& records, int order)
    {
        ContainerBuilder builder(order);
        builder.Add(SpriteRecord::kResourceType, kBodySheet, Sheet(order, 40, 40));
        builder.Add(SpriteRecord::kResourceType, kSegmentSheet, Sheet(order, 8, 40));
        builder.Add(SpriteRecord::kResourceType, kFrontSheet, Sheet(order, 8, 20));
        builder.Add(SpriteRecord::kResourceType, kRearSheet, Sheet(order, 8, 30));
        for (size_t i = 0; i < records.size(); i++)
            builder.Add(AirBarrierLayout::kType, AirBarrierLayout::kFirstID + static_cast<uint32_t>(i), records[i]);
        if (!opened.Open(builder, "Barriers.orvx"))
            return false;
        for (uint32_t id : {kBodySheet, kSegmentSheet, kFrontSheet, kRearSheet})
            if (!sprites->InitializeNewSprite(opened.File(), id))
                return false;
        return manager->ReadAirBarrierResources(opened.File(), nullptr);
    }

    bool LoadRecords(const std::vector<AirBarrierPropertiesResource>& records)
    {
        std::vector<std::vector<uint8_t>> bytes;
        for (const AirBarrierPropertiesResource& r : records)
            bytes.push_back(RecordBytes(r, ResourceLayout::kBigEndian));
        return Load(bytes, ResourceLayout::kBigEndian) && manager->ResourceCount() == records.size();
    }

    bool MakePool()
    {
        pool = std::make_unique<AirBarrierList>();
        tables.records.airBarriers = manager.get();
        pool->tables = &tables;
        pool->collisions = &field;
        pool->playerAircraftList = players.pool;
        pool->random = &world.random;
        pool->effects = &effects;
        return pool->Initialize();
    }

    AirBarrier* Start(uint32_t index, double x, double y, double heading)
    {
        AirBarrier* barrier = nullptr;
        if (!pool->StartAirBarrier(index, x, y, heading, &barrier))
            return nullptr;
        return barrier;
    }

    // A pool over the given records and one barrier of the first at (x, y).
    AirBarrier* One(const AirBarrierPropertiesResource& record, double x = 0, double y = 0, double heading = 0)
    {
        if (!LoadRecords({record}) || !MakePool())
            return nullptr;
        return Start(0, x, y, heading);
    }

    // World steps of the fixed-step clock for the pool.
    void Step(int steps = 1)
    {
        for (int i = 0; i < steps; i++)
        {
            timer.clock += timer.FrameDuration();
            field.ClearSectors();
            pool->Update();
        }
    }

    SavedGlobals saved{MFile::currentEndianness, SpriteManager::spriteManager,
                       VideoTimer::videoTimer, world.random};
    // The pool of the player's craft the test's objects are lent (none controlled).
    StandInPlayers players;
    LogCapture log;
    VideoTimer timer;
    // The effects the pool is lent: the test's clock alone.
    EffectPools effects;
    // The enemies' flags the effects' table lends (nothing frozen).
    EnemyWorldFlags enemies;
    Collisions field;
    Trigonometry trigonometry;
    std::unique_ptr<SpriteManager> sprites = std::make_unique<SpriteManager>();
    std::unique_ptr<AirBarrierManager> manager = std::make_unique<AirBarrierManager>();
    // The world's table the pool reads its records from (values as stored).
    WorldTables tables = *EmptyRecordTables();
    std::unique_ptr<AirBarrierList> pool;
    OpenedContainer opened;
};

} // namespace air_barrier_test
