// The pickups' test fixture: one family's records written in a chosen byte
// order with three sprite sheets, read by a sprite manager and the family's
// manager of the test's own, a pool over them, a collision field over
// [-1000, 1000] and a player aircraft the pool sees at a chosen place.
//
// `Kind` names the family: its Manager, List and Record, the three sheets
// (kSheets: a 2-frame, a 4-frame and a 1-frame grid), the record type and
// first ID, the container's file name, how the manager reads, the entry of the
// world's table its manager fills (kRecords), and what of the list is
// process-wide, which the fixture puts back.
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
#include "RecordTables.h"
#include "RandomNumber.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "SpriteManager.h"
#include "SpriteRecord.h"
#include "SpriteRecordBuilder.h"
#include "Trigonometry.h"
#include "VideoTimer.h"
#include "StandInPlayer.h"
#include "World.h"

// A record's bytes as its manager writes them in `order`.
template <typename Manager, typename Record>
std::vector<uint8_t> PickupRecordBytes(const Record& record, int order)
{
    std::vector<uint8_t> bytes(sizeof(record));
    Manager::WriteRecord(record, order, bytes.data());
    return bytes;
}

template <typename Kind>
class PickupFixture : public ::testing::Test
{
protected:
    using Manager = typename Kind::Manager;
    using List = typename Kind::List;
    using Record = typename Kind::Record;

    void SetUp() override
    {
        ASSERT_TRUE(trigonometry.Initialize());
        ASSERT_TRUE(sprites->Initialize());
        // A manager that finds other kinds' records finds them through the table.
        if constexpr (requires { manager->tables; })
            manager->tables = &tables;
        ASSERT_TRUE(manager->Initialize());
        timer.ResetTiming(videoTimerFixedStep);
        timer.clock = 100.0;
        random.Seed(4242);
        world.field.SetCollisionField(-1000, 1000, -1000, 1000);
        players.Begin();
    }
    void TearDown() override
    {
        pool.reset();
        manager.reset();
        sprites.reset();
        saved.Restore();
        players.End();
    }

    // Writes the records (IDs from 1000) and the sheets in `order` and reads them.
    bool Load(const std::vector<std::vector<uint8_t>>& records, int order)
    {
        ContainerBuilder builder(order);
        builder.Add(SpriteRecord::kResourceType, Kind::kSheets[0], SpriteRecordBuilder::FrameGrid(order, 2, 2, 1, 10));
        builder.Add(SpriteRecord::kResourceType, Kind::kSheets[1], SpriteRecordBuilder::FrameGrid(order, 4, 2, 2, 10));
        builder.Add(SpriteRecord::kResourceType, Kind::kSheets[2], SpriteRecordBuilder::FrameGrid(order, 1, 1, 1, 0));
        for (size_t i = 0; i < records.size(); i++)
            builder.Add(Kind::kType, Kind::kFirstID + static_cast<uint32_t>(i), records[i]);
        if (!opened.Open(builder, Kind::kFileName))
            return false;
        for (uint32_t id : Kind::kSheets)
            if (!sprites->InitializeNewSprite(opened.File(), id))
                return false;
        return Kind::Read(*manager, opened.File());
    }

    bool LoadRecords(const std::vector<Record>& records)
    {
        std::vector<std::vector<uint8_t>> bytes;
        for (const Record& r : records)
            bytes.push_back(PickupRecordBytes<Manager>(r, ResourceLayout::kBigEndian));
        return Load(bytes, ResourceLayout::kBigEndian) && manager->ResourceCount() == records.size();
    }

    bool MakePool()
    {
        pool = std::make_unique<List>();
        pool->collisions = &world.field;
        pool->playerAircraftList = players.pool;
        pool->effects = &effects;
        tables.records.*Kind::kRecords = manager.get();
        pool->tables = &tables;
        return pool->Initialize();
    }

    // One world step of the fixed-step clock for the pool.
    void Step(int steps = 1)
    {
        for (int i = 0; i < steps; i++)
        {
            timer.clock += timer.FrameDuration();
            world.field.ClearSectors();
            pool->Update();
        }
    }

    void PlacePlayer(double x, double y, double heading = 0) { players.Place(player, x, y, heading); }

    SavedGlobals saved{MFile::currentEndianness, SpriteManager::spriteManager, VideoTimer::videoTimer};
    // The generator the pool's objects draw from and the clock they time by,
    // lent through an effects' table that holds nothing else.
    RandomGenerator random;
    const EffectPools effects = [this] {
        EffectPools table;
        table.random = &random;
        table.timer = &timer;
        return table;
    }();
    // What of the pool's family is process-wide, taken with the rest.
    const bool listSaved = (Kind::SaveListInstance(saved), true);
    LogCapture log;
    VideoTimer timer;
    PlayerAircraft player;
    // The pool of the player's craft the test's pool is lent, `player` its controlled one.
    StandInPlayers players;
    std::unique_ptr<SpriteManager> sprites = std::make_unique<SpriteManager>();
    std::unique_ptr<Manager> manager = std::make_unique<Manager>();
    // The world's table the pool reads its records from.
    WorldTables tables = *EmptyRecordTables();
    std::unique_ptr<List> pool;
    OpenedContainer opened;
};
