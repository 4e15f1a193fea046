// A scenario of enemy aircraft for the tests: 'EAIR' records written in a
// chosen byte order with their sprite sheets, read by a sprite manager and an
// enemy aircraft manager of the test's own, a pool over them with a square
// play field, and a player aircraft the enemies see at a chosen place.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "ContainerBuilder.h"
#include "EffectPools.h"
#include "EnemyAircraftList.h"
#include "EnemyAircraftManager.h"
#include "LogCapture.h"
#include "MFile.h"
#include "OpenedContainer.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "SpriteManager.h"
#include "SpriteRecord.h"
#include "SpriteRecordBuilder.h"
#include "Trigonometry.h"
#include "VideoTimer.h"
#include "WorldTables.h"
#include "StandInPlayer.h"
#include "World.h"
#include "RecordTables.h"

namespace enemy_test {

constexpr uint32_t kNormalSheet = 22000, kRollSheet = 22001, kFullRollSheet = 22002, kLoopSheet = 22003,
                   kGlowSheet = 22004;
constexpr uint32_t kRollFrames = 8, kFullRollFrames = 14, kLoopFrames = 15;

// An agile kind: every image, every acrobatic maneuver, one circle of radius
// 8 ahead of the centre, hit points 10, speed 100, decisions every second.
inline EnemyAircraftPropertiesResource AgileRecord()
{
    EnemyAircraftPropertiesResource r;
    MakeDefaultEnemyAircraftRecord(&r);
    r.hasNormalImage = 1;
    r.normalImageID = kNormalSheet;
    r.hasRollingImage = 1;
    r.rollingImageID = kRollSheet;
    r.rollingFrameCount = kRollFrames;
    r.hasFullRollImage = 1;
    r.fullRollImageID = kFullRollSheet;
    r.fullRollFrameCount = kFullRollFrames;
    r.hasLoopingImage = 1;
    r.loopingImageID = kLoopSheet;
    r.loopingFrameCount = kLoopFrames;
    r.canRoll = r.canLoop = r.canInvert = r.canBank = 1;
    r.minHitPoints = r.maxHitPoints = 10;
    r.collisionCircleCount = 1;
    r.collisionCircleEnabled[0] = 1;
    r.collisionCircleY[0] = 4;
    r.collisionCircleRadius[0] = 8;
    r.decisionInterval = 1;
    std::snprintf(r.manufacturerName, sizeof(r.manufacturerName), "Harrow");
    return r;
}

inline std::vector<uint8_t> RecordBytes(const EnemyAircraftPropertiesResource& record, int order)
{
    std::vector<uint8_t> bytes(sizeof(record));
    EnemyAircraftManager::WriteRecord(record, order, bytes.data());
    return bytes;
}

class EnemyAircraftFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(trigonometry.Initialize()); // the tables stay filled for the process
        ASSERT_TRUE(sprites->Initialize());
        // The weapons, explosions and particles the records name are empty kinds.
        manager->tables = &tables;
        ASSERT_TRUE(manager->Initialize());
        timer.ResetTiming(videoTimerFixedStep);
        effects.timer = &timer;
        effects.enemies = &enemies;
        timer.clock = 100.0;
        world.random.Seed(12345);
        players.Begin();
        player.random = &world.random; // the stand-in draws as the world's aircraft do when hit
    }
    void TearDown() override
    {
        lentEffects.Restore();
        pool = nullptr;
        owned.reset();
        manager.reset();
        sprites.reset();
        saved.Restore();
        players.End();
    }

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
        sheet(kGlowSheet, 1, 1, 1, 0);
    }

    // Writes the records (IDs from 1000) and the sheets in `order` and reads them.
    bool Load(const std::vector<std::vector<uint8_t>>& records, int order)
    {
        ContainerBuilder builder(order);
        AddSheets(builder);
        for (size_t i = 0; i < records.size(); i++)
            builder.Add(EnemyAircraftLayout::kType, EnemyAircraftLayout::kFirstID + static_cast<uint32_t>(i),
                        records[i]);
        if (!opened.Open(builder, "Enemies.orvx"))
            return false;
        for (uint32_t id : {kNormalSheet, kRollSheet, kFullRollSheet, kLoopSheet, kGlowSheet})
            if (!sprites->InitializeNewSprite(opened.File(), id))
                return false;
        manager->ReadEnemyAircraftResources(opened.File(), nullptr);
        return manager->ResourceCount() == records.size();
    }

    bool LoadRecords(const std::vector<EnemyAircraftPropertiesResource>& records)
    {
        std::vector<std::vector<uint8_t>> bytes;
        for (const EnemyAircraftPropertiesResource& r : records)
            bytes.push_back(RecordBytes(r, ResourceLayout::kBigEndian));
        return Load(bytes, ResourceLayout::kBigEndian);
    }

    // A pool over a field of [-1000, 1000] on both axes: steer back beyond
    // 800, resume inside 600, aim within 400 of the middle.
    bool MakePool()
    {
        pool = NewPool();
        tables.records.enemyAircraft = manager.get();
        pool->tables = &tables;
        EnemyFlightField& f = pool->field;
        f.set = true;
        f.minX = f.minY = -1000;
        f.maxX = f.maxY = 1000;
        f.steerBack = {-800, 800, -800, 800};
        f.reentry = {-600, 600, -600, 600};
        f.centring = {-400, 400, -400, 400};
        f.gridOriginX = f.gridOriginY = 0;
        pool->playerAircraftList = players.pool;
        pool->random = &world.random;
        LendEffects();
        if (!pool->Initialize())
            return false;
        pool->RaiseActiveLimit(100);
        return true;
    }

    EnemyAircraft* Start(uint32_t index, double x, double y, double bearing, double altitude = 32)
    {
        EnemyAircraft* aircraft = nullptr;
        if (!pool->StartEnemyAircraft(index, x, y, bearing, altitude, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0,
                                      0, true, &aircraft))
            return nullptr;
        return aircraft;
    }

    // One world step of the fixed-step clock for one aircraft.
    void Step(EnemyAircraft& aircraft)
    {
        timer.clock += timer.FrameDuration();
        aircraft.Update();
    }

    // The player flying at (x, y).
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
    std::unique_ptr<EnemyAircraftManager> manager = std::make_unique<EnemyAircraftManager>();
    // The world's table the pool reads its records from (values as stored).
    WorldTables tables = *EmptyRecordTables();
    // Lends the pool the fixture's effects' table (its clock) for the test;
    // a pool the fixture does not own gets back what it was lent before.
    void LendEffects()
    {
        if (pool == owned.get())
            pool->effects = &effects;
        else
            lentEffects.Set(pool->effects, &effects);
    }
    // The pool the test's aircraft fly in: the fixture's own, unless a test
    // of the game's passes over them hands it the world's.
    virtual EnemyAircraftList* NewPool()
    {
        owned = std::make_unique<EnemyAircraftList>();
        return owned.get();
    }
    EnemyAircraftList* pool = nullptr;
    std::unique_ptr<EnemyAircraftList> owned;
    // What a pool not the fixture's own was lent before `effects`, put back
    // at the end.
    SavedGlobals lentEffects;
    OpenedContainer opened;
};

} // namespace enemy_test
