// Teleporters for the tests: 'TELE' records written in a chosen byte order
// with their sprite sheets, read by a sprite manager and a teleporter manager
// of the test's own, a pool over them, a collision field over [-1000, 1000]
// and a player aircraft the teleporters see at a chosen place.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Collisions.h"
#include "ContainerBuilder.h"
#include "LogCapture.h"
#include "MFile.h"
#include "OpenedContainer.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "SavedGlobals.h"
#include "SpriteManager.h"
#include "SpriteRecord.h"
#include "SpriteRecordBuilder.h"
#include "TeleporterList.h"
#include "TeleporterManager.h"
#include "Trigonometry.h"
#include "VideoTimer.h"

namespace teleporter_test {

constexpr uint32_t kBodySheet = 22600, kSecondSheet = 22601, kDisarmedSheet = 22602;

// A plain kind: a body and a disarmed overlay, no wandering, not damageable,
// capture radius 32, a re-arm delay of 5 s, destination mode 1.
inline TeleporterPropertiesResource PlainRecord()
{
    TeleporterPropertiesResource r;
    MakeDefaultTeleporterRecord(&r);
    r.bodyImageFlag = 1, r.bodyImageID = kBodySheet;
    r.disarmedImageFlag = 1, r.disarmedImageID = kDisarmedSheet;
    r.rearmDelayFlag = 1;
    r.minimumHitPoints = r.maximumHitPoints = 100;
    return r;
}

inline std::vector<uint8_t> RecordBytes(const TeleporterPropertiesResource& record, int order)
{
    std::vector<uint8_t> bytes(sizeof(record));
    TeleporterManager::WriteRecord(record, order, bytes.data());
    return bytes;
}

class TeleporterFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(trigonometry.Initialize());
        ASSERT_TRUE(sprites->Initialize());
        ASSERT_TRUE(manager->Initialize());
        timer.ResetTiming(videoTimerFixedStep);
        timer.clock = 100.0;
        RandomNumber::Seed(4242);
        collisions.SetCollisionField(-1000, 1000, -1000, 1000);
        PlayerAircraftList::playerAircraftList->controlledAircraft = nullptr;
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
        builder.Add(SpriteRecord::kResourceType, kBodySheet, SpriteRecordBuilder::FrameGrid(order, 2, 2, 1, 10));
        builder.Add(SpriteRecord::kResourceType, kSecondSheet, SpriteRecordBuilder::FrameGrid(order, 4, 2, 2, 10));
        builder.Add(SpriteRecord::kResourceType, kDisarmedSheet, SpriteRecordBuilder::FrameGrid(order, 1, 1, 1, 0));
        for (size_t i = 0; i < records.size(); i++)
            builder.Add(TeleporterLayout::kType, TeleporterLayout::kFirstID + static_cast<uint32_t>(i), records[i]);
        if (!opened.Open(builder, "Teleporters.orvx"))
            return false;
        for (uint32_t id : {kBodySheet, kSecondSheet, kDisarmedSheet})
            if (!sprites->InitializeNewSprite(opened.File(), id))
                return false;
        return manager->ReadTeleporterResources(opened.File(), nullptr);
    }

    bool LoadRecords(const std::vector<TeleporterPropertiesResource>& records)
    {
        std::vector<std::vector<uint8_t>> bytes;
        for (const TeleporterPropertiesResource& r : records)
            bytes.push_back(RecordBytes(r, ResourceLayout::kBigEndian));
        return Load(bytes, ResourceLayout::kBigEndian) && manager->ResourceCount() == records.size();
    }

    bool MakePool()
    {
        pool = std::make_unique<TeleporterList>();
        return pool->Initialize();
    }

    Teleporter* Start(uint32_t index, uint32_t number, double x, double y, double heading = 0)
    {
        Teleporter* teleporter = nullptr;
        if (!pool->StartTeleporter(index, number, x, y, heading, 32.0, &teleporter))
            return nullptr;
        return teleporter;
    }

    // One world step of the fixed-step clock for the pool.
    void Step(int steps = 1)
    {
        for (int i = 0; i < steps; i++)
        {
            timer.clock += timer.FrameDuration();
            collisions.ClearSectors();
            pool->Update();
        }
    }

    void PlacePlayer(double x, double y, double heading = 0)
    {
        player.x = x;
        player.y = y;
        player.heading = heading;
        PlayerAircraftList::playerAircraftList->controlledAircraft = &player;
    }

    SavedGlobals saved{MFile::currentEndianness,
                       SpriteManager::spriteManager,
                       TeleporterManager::teleporterManager,
                       TeleporterList::teleporterList,
                       VideoTimer::videoTimer,
                       RandomNumber::currentSeed,
                       RandomNumber::numberCranks,
                       PlayerAircraftList::playerAircraftList->controlledAircraft};
    LogCapture log;
    VideoTimer timer;
    PlayerAircraft player;
    std::unique_ptr<SpriteManager> sprites = std::make_unique<SpriteManager>();
    std::unique_ptr<TeleporterManager> manager = std::make_unique<TeleporterManager>();
    std::unique_ptr<TeleporterList> pool;
    OpenedContainer opened;
};

} // namespace teleporter_test
