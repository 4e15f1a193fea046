// A scenario of snake bosses for the tests: 'ESBS' records written in a
// chosen byte order with their three sprite sheets, read by a sprite manager
// and a snake boss manager of the test's own, a pool over them on a square
// collision field, and a player aircraft at a chosen place.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "Collisions.h"
#include "ContainerBuilder.h"
#include "EffectPools.h"
#include "LogCapture.h"
#include "MFile.h"
#include "OpenedContainer.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "RecordTables.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "SnakeBossList.h"
#include "SnakeBossManager.h"
#include "SpriteManager.h"
#include "SpriteRecord.h"
#include "SpriteRecordBuilder.h"
#include "Trigonometry.h"
#include "VideoTimer.h"
#include "StandInPlayer.h"
#include "World.h"

namespace snake_test {

constexpr uint32_t kHeadSheet = 24600, kUnitSheet = 24601, kTailSheet = 24602;

// A snake of head, four units and tail, each part one circle of radius 10 at
// its centre (the head's at y 0, a second head circle ahead at y 8), hit
// points 60 (10 for each of the six parts), speed 100, no bend limits.
inline SnakeBossPropertiesResource SerpentRecord()
{
    SnakeBossPropertiesResource r;
    MakeDefaultSnakeBossRecord(&r);
    r.headImage = {1, kHeadSheet, 0};
    r.unitImage = {1, kUnitSheet, 0};
    r.tailImage = {1, kTailSheet, 0};
    r.hitPointsMin = r.hitPointsMax = 60;
    r.headCircles.count = 2;
    r.headCircles.used[0] = r.headCircles.used[1] = 1;
    r.headCircles.radius[0] = r.headCircles.radius[1] = 10;
    r.headCircles.y[1] = 8;
    r.unitCircles.count = 1;
    r.unitCircles.used[0] = 1;
    r.unitCircles.radius[0] = 10;
    r.tailCircles.count = 1;
    r.tailCircles.used[0] = 1;
    r.tailCircles.radius[0] = 10;
    r.unitCount = 4;
    r.speedMin = r.speedMax = 100;
    r.bendLimited = 0;
    r.dyingDuration = 1;
    return r;
}

inline std::vector<uint8_t> RecordBytes(const SnakeBossPropertiesResource& record, int order)
{
    std::vector<uint8_t> bytes(sizeof(record));
    SnakeBossManager::WriteRecord(record, order, bytes.data());
    return bytes;
}

class SnakeBossFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(trigonometry.Initialize());
        ASSERT_TRUE(sprites->Initialize());
        manager->tables = EmptyRecordTables();
        ASSERT_TRUE(manager->Initialize());
        timer.ResetTiming(videoTimerFixedStep);
        effects.timer = &timer;
        effects.enemies = &enemies;
        timer.clock = 100.0;
        world.random.Seed(12345);
        players.Begin();
        player.random = &world.random; // the stand-in draws as the world's aircraft do when hit
        // A field of [-2000, 2000] on both axes.
        world.field.Initialize();
        world.field.SetCollisionField(-2000, 2000, -2000, 2000);
    }
    void TearDown() override
    {
        pool.reset();
        manager.reset();
        sprites.reset();
        saved.Restore();
        players.End();
    }

    // Sheets of one frame: the head 48 units long, a unit and the tail 32.
    static void AddSheets(ContainerBuilder& builder)
    {
        auto sheet = [&](uint32_t id, uint32_t size) {
            builder.Add(SpriteRecord::kResourceType, id,
                        SpriteRecordBuilder(builder.ByteOrder()).Format(SpriteRecord::kRGBA).Size(size, size).Grid(1, 1).Build());
        };
        sheet(kHeadSheet, 48);
        sheet(kUnitSheet, 32);
        sheet(kTailSheet, 32);
    }

    // Writes the records (IDs from 1000) and the sheets in `order` and reads them.
    bool Load(const std::vector<std::vector<uint8_t>>& records, int order)
    {
        ContainerBuilder builder(order);
        AddSheets(builder);
        for (size_t i = 0; i < records.size(); i++)
            builder.Add(SnakeBossLayout::kType, SnakeBossLayout::kFirstID + static_cast<uint32_t>(i), records[i]);
        if (!opened.Open(builder, "Snakes.orvx"))
            return false;
        for (uint32_t id : {kHeadSheet, kUnitSheet, kTailSheet})
            if (!sprites->InitializeNewSprite(opened.File(), id))
                return false;
        manager->ReadSnakeBossResources(opened.File(), nullptr);
        return true;
    }

    bool LoadRecords(const std::vector<SnakeBossPropertiesResource>& records)
    {
        std::vector<std::vector<uint8_t>> bytes;
        for (const SnakeBossPropertiesResource& r : records)
            bytes.push_back(RecordBytes(r, ResourceLayout::kBigEndian));
        return Load(bytes, ResourceLayout::kBigEndian) && manager->ResourceCount() == records.size();
    }

    bool MakePool()
    {
        pool = std::make_unique<SnakeBossList>();
        pool->collisions = &world.field;
        pool->hud = &world.hud; // the speech tests listen to the world's HUD
        tables.records.snakeBosses = manager.get();
        pool->tables = &tables;
        pool->playerAircraftList = players.pool;
        pool->random = &world.random;
        pool->effects = &effects;
        pool->carrier = &world.carrier;
        return pool->Initialize();
    }

    SnakeBoss* Start(uint32_t index, double x, double y, double heading)
    {
        SnakeBoss* boss = nullptr;
        if (!pool->StartSnakeBoss(index, x, y, heading, &boss))
            return nullptr;
        return boss;
    }

    void Step(SnakeBoss& boss)
    {
        timer.clock += timer.FrameDuration();
        world.field.ClearSectors();
        boss.Update();
    }

    void PlacePlayer(double x, double y, double heading = 0) { players.Place(player, x, y, heading); }

    SavedGlobals saved{MFile::currentEndianness,
                       SpriteManager::spriteManager,
                       VideoTimer::videoTimer,
                       world.random};
    LogCapture log;
    VideoTimer timer;
    // The effects' table the pool is lent: the test's clock, and no effect.
    EffectPools effects;
    // The enemies' flags the effects' table lends (nothing frozen, every craft may hunt).
    EnemyWorldFlags enemies;
    PlayerAircraft player;
    // The pool of the player's craft the test's pool is lent, `player` its controlled one.
    StandInPlayers players;
    std::unique_ptr<SpriteManager> sprites = std::make_unique<SpriteManager>();
    std::unique_ptr<SnakeBossManager> manager = std::make_unique<SnakeBossManager>();
    // The world's table the pool reads its records from (values as stored).
    WorldTables tables = *EmptyRecordTables();
    std::unique_ptr<SnakeBossList> pool;
    OpenedContainer opened;
};

} // namespace snake_test
