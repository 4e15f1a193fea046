// Air bosses for the tests: 'BOSS' records written in a chosen byte order
// with their sprite sheets, read by a sprite manager and a boss manager of the
// test's own, a pool over them, a collision field over [-2000, 2000] and a
// player aircraft the bosses see at a chosen place.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BossList.h"
#include "BossManager.h"
#include "Collisions.h"
#include "ContainerBuilder.h"
#include "HudItems.h"
#include "LogCapture.h"
#include "MFile.h"
#include "OpenedContainer.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "RecordTables.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "SpriteManager.h"
#include "SpriteRecord.h"
#include "SpriteRecordBuilder.h"
#include "ViewTransform.h"
#include "TurretManager.h"
#include "Trigonometry.h"
#include "VideoTimer.h"
#include "WorldTables.h"
#include "StandInPlayer.h"
#include "World.h"

namespace boss_test {

constexpr uint32_t kBodySheet = 24300, kOverlaySheet = 24301;

// A plain kind: a body, one overlay, two circles (a centre circle of
// radius 40 and one at (60, 0) of radius 20 with its death flag), 100 hit
// points, speed 20, no dying sequence, no radio.
inline BossPropertiesResource PlainRecord()
{
    BossPropertiesResource r;
    MakeDefaultBossRecord(&r);
    r.baseImageFlag = 1, r.baseImageID = kBodySheet;
    r.overlayFlag[0] = 1, r.overlayImageID[0] = kOverlaySheet, r.overlayY[0] = 30;
    r.minimumHitPoints = r.maximumHitPoints = 100;
    r.circleCount = 2;
    r.circleFlag[0] = r.circleFlag[1] = 1;
    r.circleRadius[0] = 40;
    r.circleX[1] = 60, r.circleRadius[1] = 20, r.circleDeathFlag[1] = 1;
    return r;
}

inline std::vector<uint8_t> RecordBytes(const BossPropertiesResource& record, int order)
{
    std::vector<uint8_t> bytes(sizeof(record));
    BossManager::WriteRecord(record, order, bytes.data());
    return bytes;
}

class BossFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(trigonometry.Initialize());
        ASSERT_TRUE(sprites->Initialize());
        // The turret kinds are the test's own, every other kind empty; the
        // turrets' weapons find their (empty) emitter kinds there too.
        kinds = *EmptyRecordTables();
        kinds.records.turrets = turretKinds.get();
        turretKinds->tables = manager->tables = &kinds;
        // The pool's table holds the same kinds: its bosses hand it to their
        // turrets, which find their kinds and their weapons' there.
        tables = kinds;
        ASSERT_TRUE(turretKinds->Initialize());
        ASSERT_TRUE(manager->Initialize());
        timer.ResetTiming(videoTimerFixedStep);
        effects.timer = &timer;
        effects.enemies = &enemies;
        timer.clock = 100.0;
        world.random.Seed(4242);
        world.field.SetCollisionField(-2000, 2000, -2000, 2000);
        players.Begin();
        player.random = &world.random; // the stand-in draws as the world's aircraft do when hit
        // The view: a 1000 by 800 area around the origin, lent to the pool
        // with no effect of its own.
        view.shipTargetX = view.shipTargetY = 0;
        view.visibleAreaHalfWidth = 500, view.visibleAreaHalfHeight = 400;
        effects.view = &view;
    }
    void TearDown() override
    {
        pool.reset();
        manager.reset();
        turretKinds.reset();
        sprites.reset();
        saved.Restore();
        players.End();
    }

    // Writes the records (IDs from 1000) and the sheets in `order` and reads them.
    bool Load(const std::vector<std::vector<uint8_t>>& records, int order)
    {
        ContainerBuilder builder(order);
        builder.Add(SpriteRecord::kResourceType, kBodySheet, SpriteRecordBuilder::FrameGrid(order, 2, 2, 1, 10));
        builder.Add(SpriteRecord::kResourceType, kOverlaySheet, SpriteRecordBuilder::FrameGrid(order, 4, 2, 2, 10));
        for (size_t i = 0; i < records.size(); i++)
            builder.Add(BossLayout::kType, BossLayout::kFirstID + static_cast<uint32_t>(i), records[i]);
        if (!opened.Open(builder, "Bosses.orvx"))
            return false;
        for (uint32_t id : {kBodySheet, kOverlaySheet})
            if (!sprites->InitializeNewSprite(opened.File(), id))
                return false;
        return manager->ReadBossResources(opened.File(), nullptr);
    }

    // One plain turret kind, 'TURR' 1000 (no weapon, no sprites), read
    // before the bosses so that their turret slots resolve.
    bool LoadTurretKind()
    {
        TurretPropertiesResource r;
        MakeDefaultTurretRecord(&r);
        std::vector<uint8_t> bytes(sizeof r);
        TurretManager::WriteRecord(r, ResourceLayout::kBigEndian, bytes.data());
        ContainerBuilder builder(ResourceLayout::kBigEndian);
        builder.Add(TurretLayout::kType, TurretLayout::kFirstID, bytes);
        return turretContainer.Open(builder, "Turrets.orvx") &&
               turretKinds->ReadTurretResources(turretContainer.File(), nullptr) && turretKinds->ResourceCount() == 1;
    }

    bool LoadRecords(const std::vector<BossPropertiesResource>& records)
    {
        std::vector<std::vector<uint8_t>> bytes;
        for (const BossPropertiesResource& r : records)
            bytes.push_back(RecordBytes(r, ResourceLayout::kBigEndian));
        return Load(bytes, ResourceLayout::kBigEndian) && manager->ResourceCount() == records.size();
    }

    bool MakePool()
    {
        pool = std::make_unique<BossList>();
        pool->hud = &world.hud; // the speech tests listen to the world's HUD
        pool->goodies = &world.goodies;
        tables.records.bosses = manager.get();
        pool->tables = &tables;
        pool->collisions = &world.field;
        pool->playerAircraftList = players.pool;
        pool->random = &world.random;
        pool->effects = &effects;
        return pool->Initialize();
    }

    Boss* Start(uint32_t index, double x, double y, double heading = 0, Boss* parent = nullptr)
    {
        Boss* boss = nullptr;
        if (!pool->StartBoss(index, x, y, heading, parent, &boss))
            return nullptr;
        return boss;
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

    // Whether the pool slot of `boss` stands in the grid's sector at (x, y).
    bool InGrid(const Boss& boss, double x, double y) const
    {
        const CollisionSector& sector =
            world.field.Sector(world.field.SectorOf(x, world.field.fieldMinX), world.field.SectorOf(y, world.field.fieldMinY));
        for (const CollisionEntry* e = sector.firstEntry; e != nullptr; e = e->link)
            if (e->family == kCollisionBoss && e->index == boss.slotNumber)
                return true;
        return false;
    }

    SavedGlobals saved{MFile::currentEndianness,
                       SpriteManager::spriteManager,
                       VideoTimer::videoTimer,
                       world.random};
    // The view the bosses see the screen through and the clock they time by,
    // and the table that lends them.
    ViewTransform view;
    EffectPools effects;
    // The enemies' flags the effects' table lends (nothing frozen, every craft may hunt).
    EnemyWorldFlags enemies;
    LogCapture log;
    VideoTimer timer;
    PlayerAircraft player;
    // The pool of the player's craft the test's pool is lent, `player` its controlled one.
    StandInPlayers players;
    std::unique_ptr<SpriteManager> sprites = std::make_unique<SpriteManager>();
    std::unique_ptr<TurretManager> turretKinds = std::make_unique<TurretManager>();
    // The kinds the manager, the turret manager and the turrets read.
    WorldTables kinds;
    OpenedContainer turretContainer;
    std::unique_ptr<BossManager> manager = std::make_unique<BossManager>();
    // The world's table the pool reads its records from (values as stored).
    WorldTables tables;
    std::unique_ptr<BossList> pool;
    OpenedContainer opened;
};

} // namespace boss_test
