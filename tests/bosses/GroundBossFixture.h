// Ground bosses for the tests: 'EGBS' records written in a chosen byte order
// with their sprite sheets, read by a sprite manager and a ground boss
// manager of the test's own, a pool over them, a collision field over
// [-2000, 2000] and a fixed-step clock.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Collisions.h"
#include "ContainerBuilder.h"
#include "EffectPools.h"
#include "EnemyAircraftList.h"
#include "GroundBossList.h"
#include "GroundBossManager.h"
#include "LogCapture.h"
#include "MFile.h"
#include "OpenedContainer.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "RecordTables.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "StandInPlayer.h"
#include "SpriteManager.h"
#include "SpriteRecord.h"
#include "SpriteRecordBuilder.h"
#include "TentacleManager.h"
#include "Trigonometry.h"
#include "VideoTimer.h"
#include "World.h"

namespace ground_boss_test {

constexpr uint32_t kHullSheet = 24500, kTopSheet = 24501, kBeamSheet = 24502;

// A plain kind: a hull and a top, one circle of radius 50 at the centre,
// 10 hit points, standing still (pattern 1), no dying phase, no attacks.
inline GroundBossPropertiesResource PlainRecord()
{
    GroundBossPropertiesResource r;
    MakeDefaultGroundBossRecord(&r);
    r.hullImageFlag = 1, r.hullImageID = kHullSheet;
    r.topImageFlag = 1, r.topImageID = kTopSheet;
    r.hitPointsMin = r.hitPointsMax = 10;
    r.circleCount = 1;
    r.circleUsed[0] = 1, r.circleRadius[0] = 50;
    return r;
}

inline std::vector<uint8_t> RecordBytes(const GroundBossPropertiesResource& record, int order)
{
    std::vector<uint8_t> bytes(sizeof(record));
    GroundBossManager::WriteRecord(record, order, bytes.data());
    return bytes;
}

class GroundBossFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(trigonometry.Initialize());
        ASSERT_TRUE(sprites->Initialize());
        // The tentacles' turret, explosion and particle kinds are empty.
        tentacles.tables = &tables;
        ASSERT_TRUE(tentacles.Initialize());
        tables.records.tentacles = &tentacles;
        manager->tables = &tables;
        ASSERT_TRUE(manager->Initialize());
        // The turrets' weapons find their (empty) emitter kinds in a table.
        timer.ResetTiming(videoTimerFixedStep);
        effects.timer = &timer;
        effects.enemies = &enemies;
        timer.clock = 100.0;
        world.random.Seed(4242);
        world.field.SetCollisionField(-2000, 2000, -2000, 2000);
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
        builder.Add(SpriteRecord::kResourceType, kHullSheet, SpriteRecordBuilder::FrameGrid(order, 1, 1, 1, 0));
        builder.Add(SpriteRecord::kResourceType, kTopSheet, SpriteRecordBuilder::FrameGrid(order, 1, 1, 1, 0));
        builder.Add(SpriteRecord::kResourceType, kBeamSheet, SpriteRecordBuilder::FrameGrid(order, 1, 1, 1, 0));
        for (size_t i = 0; i < records.size(); i++)
            builder.Add(GroundBossLayout::kType, GroundBossLayout::kFirstID + static_cast<uint32_t>(i), records[i]);
        for (size_t i = 0; i < tentacleRecords.size(); i++)
            builder.Add(TentacleLayout::kType, TentacleLayout::kFirstID + static_cast<uint32_t>(i),
                        tentacleRecords[i]);
        if (!opened.Open(builder, "GroundBosses.orvx"))
            return false;
        for (uint32_t id : {kHullSheet, kTopSheet, kBeamSheet})
            if (!sprites->InitializeNewSprite(opened.File(), id))
                return false;
        // The tentacle kinds go into the fixture's tentacle manager, which
        // the table hands to the boss manager and the bosses' tentacles.
        if (!tentacleRecords.empty() && !tentacles.ReadTentacleResources(opened.File(), nullptr))
            return false;
        return manager->ReadGroundBossResources(opened.File(), nullptr);
    }

    bool LoadRecords(const std::vector<GroundBossPropertiesResource>& records)
    {
        std::vector<std::vector<uint8_t>> bytes;
        for (const GroundBossPropertiesResource& r : records)
            bytes.push_back(RecordBytes(r, ResourceLayout::kBigEndian));
        return Load(bytes, ResourceLayout::kBigEndian) && manager->ResourceCount() == records.size();
    }

    bool MakePool(GoodyList* goodies = nullptr)
    {
        pool = std::make_unique<GroundBossList>();
        pool->collisions = &world.field;
        pool->goodies = goodies;
        pool->hud = &world.hud; // the speech tests listen to the world's HUD
        tables.records.groundBosses = manager.get();
        pool->tables = &tables;
        pool->enemyAircraftList = &launches;
        pool->playerAircraftList = players.pool;
        pool->random = &world.random;
        pool->effects = &effects;
        pool->carrier = &world.carrier;
        return pool->Initialize();
    }

    GroundBoss* Start(uint32_t index, double x, double y, double heading = 0, double direction = 0)
    {
        GroundBoss* boss = nullptr;
        if (!pool->StartGroundBoss(index, x, y, heading, 256.0, direction, &boss))
            return nullptr;
        return boss;
    }

    // One world step of the fixed-step clock: the target written, then the pool.
    void Step(int steps = 1)
    {
        for (int i = 0; i < steps; i++)
        {
            timer.clock += timer.FrameDuration();
            world.field.ClearSectors();
            for (GroundBossList::Slot* slot = pool->firstObject; slot != nullptr; slot = slot->nextInList)
            {
                slot->targetX = targetX;
                slot->targetY = targetY;
            }
            pool->Update();
        }
    }

    // Whether the last step left an entry of the kind in the collision field
    // (a unit enters every sector its square covers).
    bool Registered(uint32_t family) const
    {
        for (uint16_t i = 0; i < world.field.entriesUsed; i++)
            if (world.field.entries[i].family == family)
                return true;
        return false;
    }

    // The pool the bays launch into: empty, with room for one.
    EnemyAircraftList launches;
    // The pool of the player's craft the test's pool is lent (no aircraft
    // of its own is controlled: the bosses see none).
    StandInPlayers players;
    SavedGlobals saved{MFile::currentEndianness,
                       SpriteManager::spriteManager,
                       VideoTimer::videoTimer,
                       world.random};
    LogCapture log;
    Trigonometry trigonometry;
    VideoTimer timer;
    // The effects' table the pool is lent: the test's clock, and no effect.
    EffectPools effects;
    // The enemies' flags the effects' table lends (nothing frozen, every craft may hunt).
    EnemyWorldFlags enemies;
    double targetX = 0, targetY = 0;
    std::unique_ptr<SpriteManager> sprites = std::make_unique<SpriteManager>();
    std::unique_ptr<GroundBossManager> manager = std::make_unique<GroundBossManager>();
    // The tentacle kinds the bosses' tentacles start from.
    TentacleManager tentacles;
    // The world's table the pool reads its records from (values as stored).
    WorldTables tables = *EmptyRecordTables();
    std::unique_ptr<GroundBossList> pool;
    // 'TENT' records (IDs from 1000) written beside the ground bosses, big-endian.
    std::vector<std::vector<uint8_t>> tentacleRecords;
    OpenedContainer opened;
};

} // namespace ground_boss_test
