// A scenario of rogues for the tests: 'EROG' records written in a chosen
// byte order with their sprite sheets, read by a sprite manager and a rogue
// manager of the test's own, a pool over them with a square play field whose
// unit registrations are recorded, and a player aircraft the rogues see at a
// chosen place.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "ContainerBuilder.h"
#include "EffectPools.h"
#include "EnemyRogueList.h"
#include "EnemyRogueManager.h"
#include "HudItems.h"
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

namespace rogue_test {

constexpr uint32_t kNormalSheet = 23800, kRollSheet = 23801, kFullRollSheet = 23802, kCanopySheet = 23803,
                   kGlowSheet = 23804;
constexpr uint32_t kRollFrames = 8, kFullRollFrames = 8;

// A rogue with a normal, rolling and full-roll image, one circle of radius 8
// ahead of the centre, hit points 10, speed 100, no decision flags (it
// cruises or harasses), decisions every second, a parachute with its image,
// and its nickname.
inline EnemyRoguePropertiesResource AceRecord()
{
    EnemyRoguePropertiesResource r;
    MakeDefaultEnemyRogueRecord(&r);
    r.hasNormalImage = 1;
    r.normalImageID = kNormalSheet;
    r.hasRollingImage = 1;
    r.rollingImageID = kRollSheet;
    r.rollingFrameCount = kRollFrames;
    r.hasFullRollImage = 1;
    r.fullRollImageID = kFullRollSheet;
    r.fullRollFrameCount = kFullRollFrames;
    r.minHitPoints = r.maxHitPoints = 10;
    r.collisionCircleCount = 1;
    r.collisionCircleEnabled[0] = 1;
    r.collisionCircleY[0] = 4;
    r.collisionCircleRadius[0] = 8;
    r.decisionInterval = 1;
    r.deathFadeTime = 0.5f;
    r.hasParachute = 1;
    r.parachuteImageID = kCanopySheet;
    std::snprintf(r.nickname, sizeof(r.nickname), "Red Kestrel");
    return r;
}

inline std::vector<uint8_t> RecordBytes(const EnemyRoguePropertiesResource& record, int order)
{
    std::vector<uint8_t> bytes(sizeof(record));
    EnemyRogueManager::WriteRecord(record, order, bytes.data());
    return bytes;
}

// The units a step entered in the field.
struct Registration
{
    double x, y, radius;
    uint16_t index;
    uint32_t kind;
};
inline std::vector<Registration> registrations;

class EnemyRogueFixture : public ::testing::Test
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
        registrations.clear();
        registrations.reserve(64);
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
        sheet(kRollSheet, kRollFrames, 4, 2);
        sheet(kFullRollSheet, kFullRollFrames, 4, 2);
        sheet(kCanopySheet, 1, 1, 1);
        sheet(kGlowSheet, 1, 1, 1);
    }

    // Writes the records (IDs from 1000) and the sheets in `order` and reads them.
    bool Load(const std::vector<std::vector<uint8_t>>& records, int order)
    {
        ContainerBuilder builder(order);
        AddSheets(builder);
        for (size_t i = 0; i < records.size(); i++)
            builder.Add(EnemyRogueLayout::kType, EnemyRogueLayout::kFirstID + static_cast<uint32_t>(i),
                        records[i]);
        if (!opened.Open(builder, "Rogues.orvx"))
            return false;
        for (uint32_t id : {kNormalSheet, kRollSheet, kFullRollSheet, kCanopySheet, kGlowSheet})
            if (!sprites->InitializeNewSprite(opened.File(), id))
                return false;
        manager->ReadEnemyRogueResources(opened.File(), nullptr);
        return true;
    }

    bool LoadRecords(const std::vector<EnemyRoguePropertiesResource>& records)
    {
        std::vector<std::vector<uint8_t>> bytes;
        for (const EnemyRoguePropertiesResource& r : records)
            bytes.push_back(RecordBytes(r, ResourceLayout::kBigEndian));
        return Load(bytes, ResourceLayout::kBigEndian) && manager->ResourceCount() == records.size();
    }

    // A pool over a field of [-1000, 1000] on both axes: steer back beyond
    // 800, resume inside 600, aim within 400 of the middle.
    bool MakePool()
    {
        pool = std::make_unique<EnemyRogueList>();
        pool->hud = &world.hud; // the speech tests listen to the world's HUD
        tables.records.enemyRogues = manager.get();
        pool->tables = &tables;
        EnemyFlightField& f = pool->field;
        f.set = true;
        f.minX = f.minY = -1000;
        f.maxX = f.maxY = 1000;
        f.steerBack = {-800, 800, -800, 800};
        f.reentry = {-600, 600, -600, 600};
        f.centring = {-400, 400, -400, 400};
        f.addLargeUnit = [](void*, double x, double y, double radius, uint16_t index, uint32_t kind) {
            registrations.push_back({x, y, radius, index, kind});
        };
        pool->playerAircraftList = players.pool;
        pool->random = &world.random;
        pool->effects = &effects;
        return pool->Initialize();
    }

    EnemyRogue* Start(uint32_t index, double x, double y, double bearing, double altitude = 32)
    {
        EnemyRogue* rogue = nullptr;
        if (!pool->StartEnemyRogue(index, x, y, bearing, altitude, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0,
                                   &rogue))
            return nullptr;
        return rogue;
    }

    void Step(EnemyRogue& rogue)
    {
        timer.clock += timer.FrameDuration();
        rogue.Update();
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
    std::unique_ptr<EnemyRogueManager> manager = std::make_unique<EnemyRogueManager>();
    // The world's table the pool reads its records from (values as stored).
    WorldTables tables = *EmptyRecordTables();
    std::unique_ptr<EnemyRogueList> pool;
    OpenedContainer opened;
};

} // namespace rogue_test
