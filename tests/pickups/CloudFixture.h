// Clouds for the tests: 'MOLN' records written in a chosen byte order with
// their sprite sheets, read by a sprite manager and a cloud manager of the
// test's own, a pool over them and a collision field over [-4000, 4000].
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CloudList.h"
#include "CloudManager.h"
#include "Collisions.h"
#include "ContainerBuilder.h"
#include "LogCapture.h"
#include "MFile.h"
#include "OpenedContainer.h"
#include "RandomNumber.h"
#include "RecordTables.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "SpriteManager.h"
#include "SpriteRecord.h"
#include "SpriteRecordBuilder.h"
#include "Trigonometry.h"
#include "VideoTimer.h"
#include "World.h"

namespace cloud_test {

// A one-frame sheet and a four-frame one (8 x 8 frames).
constexpr uint32_t kStillSheet = 22700, kAnimatedSheet = 22701;

// A plain kind on the still sheet: speed 0, no wandering, no spin.
inline CloudPropertiesResource PlainRecord()
{
    CloudPropertiesResource r;
    MakeDefaultCloudRecord(&r);
    r.spriteImageID = kStillSheet;
    r.minimumSpeed = r.maximumSpeed = 0;
    return r;
}

inline std::vector<uint8_t> RecordBytes(const CloudPropertiesResource& record, int order)
{
    std::vector<uint8_t> bytes(sizeof(record));
    CloudManager::WriteRecord(record, order, bytes.data());
    return bytes;
}

class CloudFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(trigonometry.Initialize());
        ASSERT_TRUE(sprites->Initialize());
        ASSERT_TRUE(manager->Initialize());
        timer.ResetTiming(videoTimerFixedStep);
        timer.clock = 100.0;
        random.Seed(777);
        world.field.SetCollisionField(-4000, 4000, -4000, 4000);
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
        builder.Add(SpriteRecord::kResourceType, kStillSheet, SpriteRecordBuilder::FrameGrid(order, 1, 1, 1, 0));
        builder.Add(SpriteRecord::kResourceType, kAnimatedSheet, SpriteRecordBuilder::FrameGrid(order, 4, 2, 2, 10));
        for (size_t i = 0; i < records.size(); i++)
            builder.Add(CloudLayout::kType, CloudLayout::kFirstID + static_cast<uint32_t>(i), records[i]);
        if (!opened.Open(builder, "Clouds.orvx"))
            return false;
        for (uint32_t id : {kStillSheet, kAnimatedSheet})
            if (!sprites->InitializeNewSprite(opened.File(), id))
                return false;
        return manager->ReadCloudResources(opened.File(), nullptr);
    }

    bool LoadRecords(const std::vector<CloudPropertiesResource>& records)
    {
        std::vector<std::vector<uint8_t>> bytes;
        for (const CloudPropertiesResource& r : records)
            bytes.push_back(RecordBytes(r, ResourceLayout::kBigEndian));
        return Load(bytes, ResourceLayout::kBigEndian) && manager->ResourceCount() == records.size();
    }

    // The records loaded and the pool made.
    void Prepare(const std::vector<CloudPropertiesResource>& records)
    {
        ASSERT_TRUE(LoadRecords(records)) << log.Content();
        pool = std::make_unique<CloudList>();
        pool->collisions = &world.field;
        pool->random.lent = &random;
        pool->videoTimer = &timer;
        tables.records.clouds = manager.get();
        pool->tables = &tables;
        ASSERT_TRUE(pool->Initialize());
    }

    Cloud* Start(uint32_t index, double x, double y)
    {
        Cloud* cloud = nullptr;
        if (!pool->StartCloud(index, x, y, &cloud))
            return nullptr;
        return cloud;
    }

    // One world step of the fixed-step clock for the pool.
    void Step(int steps = 1)
    {
        for (int i = 0; i < steps; i++)
        {
            timer.clock += timer.FrameDuration();
            pool->Update();
        }
    }

    SavedGlobals saved{MFile::currentEndianness, SpriteManager::spriteManager, VideoTimer::videoTimer};
    // The generator the clouds are lent.
    RandomGenerator random;
    LogCapture log;
    VideoTimer timer;
    std::unique_ptr<SpriteManager> sprites = std::make_unique<SpriteManager>();
    std::unique_ptr<CloudManager> manager = std::make_unique<CloudManager>();
    // The world's table the pool reads its records from.
    WorldTables tables = *EmptyRecordTables();
    std::unique_ptr<CloudList> pool;
    OpenedContainer opened;
};

} // namespace cloud_test
