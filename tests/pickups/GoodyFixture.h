// Goodies for the tests: 'GOOD' records written in a chosen byte order with
// their sprite sheets, read by a sprite manager and a goody manager of the
// test's own, a pool over them, a collision field over [-1000, 1000] and a
// player aircraft the goodies see at a chosen place.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Collisions.h"
#include "ContainerBuilder.h"
#include "GoodyList.h"
#include "GoodyManager.h"
#include "LogCapture.h"
#include "MFile.h"
#include "OpenedContainer.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "SavedGlobals.h"
#include "SpriteManager.h"
#include "SpriteRecord.h"
#include "SpriteRecordBuilder.h"
#include "Trigonometry.h"
#include "VideoTimer.h"

namespace goody_test {

constexpr uint32_t kSpriteSheet = 22200, kOverlaySheet = 22201, kGlowSheet = 22202;

// A plain kind: its sprite (two frames, 8 x 8), no wandering, speed 0, no
// attraction, a fade-out of 0.5 s, hit count 2.
inline GoodyPropertiesResource PlainRecord()
{
    GoodyPropertiesResource r;
    MakeDefaultGoodyRecord(&r);
    r.spriteImageID = kSpriteSheet;
    r.minimumSpeed = r.maximumSpeed = 0;
    r.attractionFlag = 0;
    r.fadeOutFlag = 1;
    return r;
}

inline std::vector<uint8_t> RecordBytes(const GoodyPropertiesResource& record, int order)
{
    std::vector<uint8_t> bytes(sizeof(record));
    GoodyManager::WriteRecord(record, order, bytes.data());
    return bytes;
}

class GoodyFixture : public ::testing::Test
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
        builder.Add(SpriteRecord::kResourceType, kSpriteSheet, SpriteRecordBuilder::FrameGrid(order, 2, 2, 1, 10));
        builder.Add(SpriteRecord::kResourceType, kOverlaySheet, SpriteRecordBuilder::FrameGrid(order, 4, 2, 2, 10));
        builder.Add(SpriteRecord::kResourceType, kGlowSheet, SpriteRecordBuilder::FrameGrid(order, 1, 1, 1, 0));
        for (size_t i = 0; i < records.size(); i++)
            builder.Add(GoodyLayout::kType, GoodyLayout::kFirstID + static_cast<uint32_t>(i), records[i]);
        if (!opened.Open(builder, "Goodies.orvx"))
            return false;
        for (uint32_t id : {kSpriteSheet, kOverlaySheet, kGlowSheet})
            if (!sprites->InitializeNewSprite(opened.File(), id))
                return false;
        return manager->ReadGoodyResources(opened.File(), nullptr);
    }

    bool LoadRecords(const std::vector<GoodyPropertiesResource>& records)
    {
        std::vector<std::vector<uint8_t>> bytes;
        for (const GoodyPropertiesResource& r : records)
            bytes.push_back(RecordBytes(r, ResourceLayout::kBigEndian));
        return Load(bytes, ResourceLayout::kBigEndian) && manager->ResourceCount() == records.size();
    }

    bool MakePool()
    {
        pool = std::make_unique<GoodyList>();
        return pool->Initialize();
    }

    Goody* Start(uint32_t index, double x, double y, bool awayFromPlayer = false)
    {
        Goody* goody = nullptr;
        if (!pool->StartGoody(index, x, y, 32.0, awayFromPlayer, &goody))
            return nullptr;
        return goody;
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
                       GoodyManager::goodyManager,
                       GoodyList::goodyList,
                       VideoTimer::videoTimer,
                       RandomNumber::currentSeed,
                       RandomNumber::numberCranks,
                       PlayerAircraftList::playerAircraftList->controlledAircraft};
    LogCapture log;
    VideoTimer timer;
    PlayerAircraft player;
    std::unique_ptr<SpriteManager> sprites = std::make_unique<SpriteManager>();
    std::unique_ptr<GoodyManager> manager = std::make_unique<GoodyManager>();
    std::unique_ptr<GoodyList> pool;
    OpenedContainer opened;
};

} // namespace goody_test
