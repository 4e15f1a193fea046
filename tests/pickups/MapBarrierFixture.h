// Map barriers for the tests: 'MBAR' records written in a chosen byte order
// with their sprite sheets, read by a sprite manager and a map barrier manager
// of the test's own, a pool over them and a collision field over [-1000, 1000].
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Collisions.h"
#include "ContainerBuilder.h"
#include "LogCapture.h"
#include "MFile.h"
#include "MapBarrierList.h"
#include "MapBarrierManager.h"
#include "OpenedContainer.h"
#include "RecordTables.h"
#include "SavedGlobals.h"
#include "StandInPlayer.h"
#include "SpriteManager.h"
#include "SpriteRecord.h"
#include "SpriteRecordBuilder.h"
#include "Trigonometry.h"
#include "VideoTimer.h"

namespace map_barrier_test {

constexpr uint32_t kMiddleSheet = 22300, kEndSheet = 22301;

// A two-sided wall that blocks the ship, enemy craft and shots, with a
// middle image (8 x 8 frames) and end images.
inline MapBarrierPropertiesResource WallRecord()
{
    MapBarrierPropertiesResource r;
    MakeDefaultMapBarrierRecord(&r);
    r.baseMiddleFlag = 1, r.baseMiddleID = kMiddleSheet;
    r.baseEndFlag = 1, r.baseEndID = kEndSheet;
    r.blocksShipFlag = r.blocksEnemyCraftFlag = r.blocksProjectilesFlag = 1;
    return r;
}

inline std::vector<uint8_t> RecordBytes(const MapBarrierPropertiesResource& record, int order)
{
    std::vector<uint8_t> bytes(sizeof(record));
    MapBarrierManager::WriteRecord(record, order, bytes.data());
    return bytes;
}

class MapBarrierFixture : public ::testing::Test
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
        ASSERT_TRUE(field.Initialize());
        field.SetCollisionField(-1000, 1000, -1000, 1000);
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
        builder.Add(SpriteRecord::kResourceType, kMiddleSheet, SpriteRecordBuilder::FrameGrid(order, 1, 1, 1, 0));
        builder.Add(SpriteRecord::kResourceType, kEndSheet, SpriteRecordBuilder::FrameGrid(order, 2, 2, 1, 10));
        for (size_t i = 0; i < records.size(); i++)
            builder.Add(MapBarrierLayout::kType, MapBarrierLayout::kFirstID + static_cast<uint32_t>(i), records[i]);
        if (!opened.Open(builder, "Barriers.orvx"))
            return false;
        for (uint32_t id : {kMiddleSheet, kEndSheet})
            if (!sprites->InitializeNewSprite(opened.File(), id))
                return false;
        return manager->ReadMapBarrierResources(opened.File(), nullptr);
    }

    bool LoadRecords(const std::vector<MapBarrierPropertiesResource>& records)
    {
        std::vector<std::vector<uint8_t>> bytes;
        for (const MapBarrierPropertiesResource& r : records)
            bytes.push_back(RecordBytes(r, ResourceLayout::kBigEndian));
        return Load(bytes, ResourceLayout::kBigEndian) && manager->ResourceCount() == records.size();
    }

    bool MakePool()
    {
        pool = std::make_unique<MapBarrierList>();
        pool->collisions = &field;
        tables.records.mapBarriers = manager.get();
        pool->playerAircraftList = players.pool;
        pool->tables = &tables;
        pool->effects = &effects;
        return pool->Initialize();
    }

    MapBarrier* Start(uint32_t index, double x1, double y1, double x2, double y2)
    {
        MapBarrier* barrier = nullptr;
        if (!pool->StartMapBarrier(index, x1, y1, x2, y2, &barrier))
            return nullptr;
        return barrier;
    }

    // One world step of the fixed-step clock for the pool.
    void Step(int steps = 1)
    {
        for (int i = 0; i < steps; i++)
        {
            timer.clock += timer.FrameDuration();
            field.ClearSectors();
            pool->Update();
        }
    }

    SavedGlobals saved{MFile::currentEndianness, SpriteManager::spriteManager, VideoTimer::videoTimer};
    // The pool of the player's craft the test's objects are lent (none controlled).
    StandInPlayers players;
    LogCapture log;
    VideoTimer timer;
    // The clock the barriers time by, lent through an effects' table that
    // holds nothing else.
    const EffectPools effects = [this] {
        EffectPools table;
        table.timer = &timer;
        return table;
    }();
    Collisions field;
    std::unique_ptr<SpriteManager> sprites = std::make_unique<SpriteManager>();
    std::unique_ptr<MapBarrierManager> manager = std::make_unique<MapBarrierManager>();
    // The world's table the pool and the layers read their records from.
    WorldTables tables = *EmptyRecordTables();
    std::unique_ptr<MapBarrierList> pool;
    OpenedContainer opened;
};

} // namespace map_barrier_test
