// Ground units for the tests: 'EGND' records written in a chosen byte order
// with their sprite sheets, read by a sprite manager and a ground unit manager
// of the test's own, a pool over them, and single units started straight from
// a record on a fixed clock and seed.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "ContainerBuilder.h"
#include "EffectPools.h"
#include "GroundUnit.h"
#include "GroundUnitList.h"
#include "GroundUnitManager.h"
#include "LogCapture.h"
#include "MFile.h"
#include "OpenedContainer.h"
#include "RandomNumber.h"
#include "RecordTables.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "StandInPlayer.h"
#include "SpriteManager.h"
#include "SpriteRecord.h"
#include "SpriteRecordBuilder.h"
#include "Trigonometry.h"
#include "TurretManager.h"
#include "VideoTimer.h"
#include "WorldTables.h"
#include "World.h"

namespace ground_unit_test {

constexpr uint32_t kBodySheet = 23400, kTopSheet = 23401, kWreckSheet = 23402, kBeamSheet = 23409;

// A unit with a body, a top and a wreck, one circle of radius 20 ahead of
// the centre, hit points 10 and a standing path.
inline GroundUnitPropertiesResource TankRecord()
{
    GroundUnitPropertiesResource r;
    MakeDefaultGroundUnitRecord(&r);
    r.bodyImageFlag = 1, r.bodyImageID = kBodySheet;
    r.topImageFlag = 1, r.topImageID = kTopSheet;
    r.bodyWreckImageFlag = 1, r.bodyWreckImageID = kWreckSheet;
    r.hitPointsMinimum = r.hitPointsMaximum = 10;
    r.collisionCircleCount = 1;
    r.circleFlag[0] = 1, r.circleY[0] = 5, r.circleRadius[0] = 20;
    std::snprintf(r.text1, sizeof r.text1, "Crawler");
    return r;
}

inline std::vector<uint8_t> RecordBytes(const GroundUnitPropertiesResource& record, int order)
{
    std::vector<uint8_t> bytes(sizeof(record));
    GroundUnitManager::WriteRecord(record, order, bytes.data());
    return bytes;
}

class GroundUnitFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(trigonometry.Initialize());
        ASSERT_TRUE(sprites->Initialize());
        // The turret kinds are the test's own, through the fixture's table.
        tables.records.turrets = turretManager.get();
        manager->tables = turretManager->tables = &tables;
        ASSERT_TRUE(manager->Initialize());
        ASSERT_TRUE(turretManager->Initialize());
        timer.ResetTiming(videoTimerFixedStep);
        timer.clock = 100.0;
        effects.timer = &timer;
        effects.enemies = &enemies;
        world.random.Seed(12345);
    }
    void TearDown() override
    {
        pool.reset();
        unit.reset();
        manager.reset();
        turretManager.reset();
        sprites.reset();
        saved.Restore();
    }

    // Writes the records (IDs from 1000) and the sheets in `order` and reads them.
    bool Load(const std::vector<std::vector<uint8_t>>& records, int order)
    {
        ContainerBuilder builder(order);
        for (uint32_t id : {kBodySheet, kTopSheet, kWreckSheet, kBeamSheet})
            builder.Add(SpriteRecord::kResourceType, id, SpriteRecordBuilder::FrameGrid(builder.ByteOrder(), 1, 1, 1, 0));
        // Turret kinds 1000 and 1001, plain guns without images or weapons.
        for (uint32_t id : {1000u, 1001u})
        {
            TurretPropertiesResource turret;
            MakeDefaultTurretRecord(&turret);
            std::vector<uint8_t> bytes(sizeof(turret));
            TurretManager::WriteRecord(turret, order, bytes.data());
            builder.Add(TurretLayout::kType, id, bytes);
        }
        for (size_t i = 0; i < records.size(); i++)
            builder.Add(GroundUnitLayout::kType, GroundUnitLayout::kFirstID + static_cast<uint32_t>(i), records[i]);
        if (!opened.Open(builder, "GroundUnits.orvx"))
            return false;
        for (uint32_t id : {kBodySheet, kTopSheet, kWreckSheet, kBeamSheet})
            if (!sprites->InitializeNewSprite(opened.File(), id))
                return false;
        turretManager->ReadTurretResources(opened.File(), nullptr);
        manager->ReadGroundUnitResources(opened.File(), nullptr);
        return true;
    }

    bool LoadRecords(const std::vector<GroundUnitPropertiesResource>& records)
    {
        std::vector<std::vector<uint8_t>> bytes;
        for (const GroundUnitPropertiesResource& r : records)
            bytes.push_back(RecordBytes(r, ResourceLayout::kBigEndian));
        return Load(bytes, ResourceLayout::kBigEndian) && manager->ResourceCount() == records.size();
    }

    bool MakePool()
    {
        pool = std::make_unique<GroundUnitList>();
        tables.records.groundUnits = manager.get();
        pool->tables = &tables;
        pool->collisions = &world.field;
        pool->playerAircraftList = players.pool;
        pool->random = &world.random;
        pool->carrier = CarrierFactsOf(world.carrier);
        pool->effects = &effects;
        return pool->Initialize();
    }

    // A unit of `record` (without images) started at (x, y) with `heading`
    // on a path of the given length, width and angle.
    GroundUnit& Unit(const GroundUnitPropertiesResource& record, double x = 0, double y = 0, double heading = 0,
                     double length = 0, double width = 0, double angle = 0)
    {
        unit = std::make_unique<GroundUnit>();
        unit->collisions = &world.field;
        unit->playerAircraftList = players.pool;
        unit->random = &world.random;
        unit->carrier = CarrierFactsOf(world.carrier);
        unit->tables = &tables;
        unit->effects = &effects;
        unit->goodyList = &world.goodies; // drops go to the world's goodies, as the start-up lends them
        EXPECT_TRUE(unit->Initialize());
        unit->StartGroundUnit(&record, nullptr, x, y, heading, length, width, angle);
        return *unit;
    }

    void Step(GroundUnit& u, int steps = 1)
    {
        for (int i = 0; i < steps; i++)
        {
            timer.clock += timer.FrameDuration();
            u.Update();
        }
    }

    SavedGlobals saved{MFile::currentEndianness,
                       SpriteManager::spriteManager,
                       VideoTimer::videoTimer,
                       world.random};
    // The pool of the player's craft the test's objects are lent (none controlled).
    StandInPlayers players;
    LogCapture log;
    VideoTimer timer;
    // The effects the pool and units are lent: the test's clock alone.
    EffectPools effects;
    // The enemies' flags the effects' table lends (nothing frozen).
    EnemyWorldFlags enemies;
    std::unique_ptr<SpriteManager> sprites = std::make_unique<SpriteManager>();
    std::unique_ptr<GroundUnitManager> manager = std::make_unique<GroundUnitManager>();
    std::unique_ptr<TurretManager> turretManager = std::make_unique<TurretManager>();
    // The world's table the pool reads its records from (values as stored).
    WorldTables tables = *EmptyRecordTables();
    std::unique_ptr<GroundUnitList> pool;
    std::unique_ptr<GroundUnit> unit;
    OpenedContainer opened;
};

} // namespace ground_unit_test
