// A scenario of enemy helicopters for the tests: 'EHEL' records written in a
// chosen byte order with their sprite sheets, read by a sprite manager and an
// enemy helicopter manager of the test's own, a pool over them with a square
// play field, and a player aircraft the helicopters see at a chosen place.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "ContainerBuilder.h"
#include "EffectPools.h"
#include "EnemyHelicopterList.h"
#include "EnemyHelicopterManager.h"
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

namespace helicopter_test {

constexpr uint32_t kNormalSheet = 22600, kRollSheet = 22601, kPitchSheet = 22602, kRotorSheet = 22603,
                   kGlowSheet = 22604;
constexpr uint32_t kTiltFrames = 8;

// A helicopter of every image and rotor, the four helicopter moves, one
// circle of radius 8 ahead of the centre, hit points 10, speed 100, tilts of
// 40 degrees, decisions every second and moves of 2 seconds.
inline EnemyHelicopterPropertiesResource GunshipRecord()
{
    EnemyHelicopterPropertiesResource r;
    MakeDefaultEnemyHelicopterRecord(&r);
    r.hasNormalImage = 1;
    r.normalImageID = kNormalSheet;
    r.hasRollingImage = 1;
    r.rollingImageID = kRollSheet;
    r.rollingFrameCount = kTiltFrames;
    r.hasPitchingImage = 1;
    r.pitchingImageID = kPitchSheet;
    r.pitchingFrameCount = kTiltFrames;
    r.maxRollAngle = r.maxPitchAngle = 40;
    r.hasRotorImage = r.hasRotor = 1;
    r.rotorImageID = kRotorSheet;
    r.rotorY = 4;
    r.minHitPoints = r.maxHitPoints = 10;
    r.collisionCircleCount = 1;
    r.collisionCircleEnabled[0] = 1;
    r.collisionCircleY[0] = 4;
    r.collisionCircleRadius[0] = 8;
    r.decisionInterval = 1;
    std::snprintf(r.manufacturerName, sizeof(r.manufacturerName), "Vossk");
    return r;
}

inline std::vector<uint8_t> RecordBytes(const EnemyHelicopterPropertiesResource& record, int order)
{
    std::vector<uint8_t> bytes(sizeof(record));
    EnemyHelicopterManager::WriteRecord(record, order, bytes.data());
    return bytes;
}

class EnemyHelicopterFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(trigonometry.Initialize());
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
        pool.reset();
        manager.reset();
        sprites.reset();
        saved.Restore();
        players.End();
    }

    static void AddSheets(ContainerBuilder& builder)
    {
        auto sheet = [&](uint32_t id, uint32_t frames, uint32_t across, uint32_t down) {
            builder.Add(SpriteRecord::kResourceType, id,
                        SpriteRecordBuilder::FrameGrid(builder.ByteOrder(), frames, across, down, 0));
        };
        sheet(kNormalSheet, 1, 1, 1);
        sheet(kRollSheet, kTiltFrames, 4, 2);
        sheet(kPitchSheet, kTiltFrames, 4, 2);
        sheet(kRotorSheet, 1, 1, 1);
        sheet(kGlowSheet, 1, 1, 1);
    }

    // Writes the records (IDs from 1000) and the sheets in `order` and reads them.
    bool Load(const std::vector<std::vector<uint8_t>>& records, int order)
    {
        ContainerBuilder builder(order);
        AddSheets(builder);
        for (size_t i = 0; i < records.size(); i++)
            builder.Add(EnemyHelicopterLayout::kType, EnemyHelicopterLayout::kFirstID + static_cast<uint32_t>(i),
                        records[i]);
        if (!opened.Open(builder, "Helicopters.orvx"))
            return false;
        for (uint32_t id : {kNormalSheet, kRollSheet, kPitchSheet, kRotorSheet, kGlowSheet})
            if (!sprites->InitializeNewSprite(opened.File(), id))
                return false;
        manager->ReadEnemyHelicopterResources(opened.File(), nullptr);
        return true;
    }

    bool LoadRecords(const std::vector<EnemyHelicopterPropertiesResource>& records)
    {
        std::vector<std::vector<uint8_t>> bytes;
        for (const EnemyHelicopterPropertiesResource& r : records)
            bytes.push_back(RecordBytes(r, ResourceLayout::kBigEndian));
        return Load(bytes, ResourceLayout::kBigEndian) && manager->ResourceCount() == records.size();
    }

    // A pool over a field of [-1000, 1000] on both axes: steer back beyond
    // 800, resume inside 600, aim within 400 of the middle.
    bool MakePool()
    {
        pool = std::make_unique<EnemyHelicopterList>();
        tables.records.enemyHelicopters = manager.get();
        pool->tables = &tables;
        EnemyFlightField& f = pool->field;
        f.set = true;
        f.minX = f.minY = -1000;
        f.maxX = f.maxY = 1000;
        f.steerBack = {-800, 800, -800, 800};
        f.reentry = {-600, 600, -600, 600};
        f.centring = {-400, 400, -400, 400};
        pool->playerAircraftList = players.pool;
        pool->random = &world.random;
        pool->effects = &effects;
        return pool->Initialize();
    }

    EnemyHelicopter* Start(uint32_t index, double x, double y, double bearing, double altitude = 32)
    {
        EnemyHelicopter* helicopter = nullptr;
        if (!pool->StartEnemyHelicopter(index, x, y, bearing, altitude, nullptr, nullptr, nullptr, nullptr, 0, 0, 0,
                                        0, 0, &helicopter))
            return nullptr;
        return helicopter;
    }

    void Step(EnemyHelicopter& helicopter)
    {
        timer.clock += timer.FrameDuration();
        helicopter.Update();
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
    std::unique_ptr<EnemyHelicopterManager> manager = std::make_unique<EnemyHelicopterManager>();
    // The world's table the pool reads its records from (values as stored).
    WorldTables tables = *EmptyRecordTables();
    std::unique_ptr<EnemyHelicopterList> pool;
    OpenedContainer opened;
};

} // namespace helicopter_test
