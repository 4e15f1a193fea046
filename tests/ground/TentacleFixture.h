// Tentacles for the tests: the turret world of TurretFixture (its turret
// record 1000 loaded for the tip), the tentacle sheets 23300-23302 (the
// segment sheet 16 units tall, so segments are 16 long), a collision field
// over [-2000, 2000], and 'TENT' records written in a chosen byte order and
// read by a tentacle manager of the test's own.
#pragma once

#include "Collisions.h"
#include "SharedWorld.h"
#include "Tentacle.h"
#include "TentacleManager.h"
#include "TurretFixture.h"
#include "World.h"
#include "WorldTables.h"

namespace tentacle_test {

using namespace turret_test;

constexpr uint32_t kRootSheet = 23300, kSegmentSheet = 23301, kTipSheet = 23302;
constexpr uint32_t kTipTurret = 1000;

// Twelve segments with no overlaps, turning 90 to 180 degrees a second with
// 360 to 720 per second squared, bend limits 30 to 60 degrees, 100 hit
// points, a collision radius of 6, smoking 10 a second; no turret.
inline TentaclePropertiesResource ArmRecord()
{
    TentaclePropertiesResource r;
    MakeDefaultTentacleRecord(&r);
    r.rootImageFlag = 1, r.rootImageID = kRootSheet;
    r.segmentImageFlag = 1, r.segmentImageID = kSegmentSheet;
    r.tipImageFlag = 1, r.tipImageID = kTipSheet;
    r.smokeFlag = 1, r.smokeParticleID = kSmoke, r.smokeRate = 10;
    r.segmentCount = 12;
    r.rootTurningSpeed = 90, r.tipTurningSpeed = 180;
    r.rootTurningAcceleration = 360, r.tipTurningAcceleration = 720;
    r.rootBendLimit = 30, r.tipBendLimit = 60;
    r.firstSegmentAims = 1;
    r.hitPointFlag = 1, r.hitPoints = 100;
    r.collisionRadius = 6;
    return r;
}

inline std::vector<uint8_t> TentacleBytes(const TentaclePropertiesResource& record, int order)
{
    std::vector<uint8_t> bytes(sizeof(record));
    TentacleManager::WriteRecord(record, order, bytes.data());
    return bytes;
}

class TentacleFixture : public TurretFixture
{
protected:
    void SetUp() override
    {
        TurretFixture::SetUp();
        for (uint32_t id : {kRootSheet, kSegmentSheet, kTipSheet})
            ASSERT_TRUE(state.AddSheet(id, 1, 0.0, 0, 16));
        ASSERT_TRUE(LoadRecords({TrackingRecord()}));
        ASSERT_TRUE(NewTentacles());
        world.field.Initialize();
        world.field.SetCollisionField(-2000, 2000, -2000, 2000);
    }
    void TearDown() override
    {
        if (tentacleFile)
            tentacleFile->File()->CloseResourceFile();
        tentacleFile.reset();
        tentacles.reset();
        TurretFixture::TearDown();
    }

    // A new tentacle manager of the test's own, made ready on the fixture's
    // table (its turrets, explosions and particles).
    ::testing::AssertionResult NewTentacles()
    {
        tentacles = std::make_unique<TentacleManager>();
        tentacles->tables = &tables;
        return tentacles->Initialize() ? ::testing::AssertionSuccess()
                                       : ::testing::AssertionFailure() << "the tentacle manager was not made ready";
    }

    // Writes the records (IDs from 1000) in `order` and reads them.
    bool LoadTentacles(const std::vector<std::vector<uint8_t>>& records, int order)
    {
        ContainerBuilder builder(order);
        for (size_t i = 0; i < records.size(); i++)
            builder.Add(TentacleLayout::kType, TentacleLayout::kFirstID + static_cast<uint32_t>(i), records[i]);
        tentacleFile = std::make_unique<OpenedContainer>();
        if (!tentacleFile->Open(builder, "Tentacles.orvx"))
            return false;
        const bool read = tentacles->ReadTentacleResources(tentacleFile->File(), nullptr);
        MFile::currentEndianness = MFile::hostEndianness;
        return read;
    }
    bool LoadTentacleRecords(const std::vector<TentaclePropertiesResource>& records)
    {
        std::vector<std::vector<uint8_t>> bytes;
        for (const TentaclePropertiesResource& r : records)
            bytes.push_back(TentacleBytes(r, ResourceLayout::kBigEndian));
        return LoadTentacles(bytes, ResourceLayout::kBigEndian) && tentacles->ResourceCount() == records.size();
    }

    // Tentacle `id` started and activated on a boss at the origin facing `heading`.
    void Start(Tentacle& tentacle, uint32_t id = 1000, double heading = 0.0)
    {
        tentacle.collisions = &world.field;
        tentacleTables = tables;
        tentacleTables.records.tentacles = tentacles.get();
        tentacle.tables = &tentacleTables;
        tentacle.effects = &effects;
        tentacle.random = &world.random;
        ASSERT_TRUE(tentacle.Initialize());
        tentacle.collisionIdentifier = 0x2005;
        ASSERT_TRUE(tentacle.StartTentacle(id, 0, 0, 0, 0, heading, 0, Projectile::kProjectileOwnerGroundEnemy))
            << log.Content();
        tentacle.Activate();
    }
    // One step of the clock with the boss at (x, y) facing `heading`.
    void Step(Tentacle& tentacle, double heading = 0.0, double x = 0.0, double y = 0.0)
    {
        Tick();
        world.field.ClearSectors();
        tentacle.UpdateProperties(x, y, 0, 0, heading, 0);
        tentacle.Update();
    }

    std::unique_ptr<TentacleManager> tentacles;
    // Lent to every tentacle started: the fixture's table with its tentacle kinds.
    WorldTables tentacleTables;
    std::unique_ptr<OpenedContainer> tentacleFile;
};

} // namespace tentacle_test
