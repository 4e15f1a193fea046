// Turrets for the tests: the armed world of WeaponFixture (a weapon 1000 with
// two emitters 1000 firing a bullet every few steps, the fire sound category
// 1000), a smoke particle kind 1000, the turret sheets 23200-23203 in the
// test's sprite manager, and 'TURR' records written in a chosen byte order
// and read by a turret manager of the test's own, which the fixture's table
// holds.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ContainerBuilder.h"
#include "LogCapture.h"
#include "MFile.h"
#include "OpenedContainer.h"
#include "ParticleManager.h"
#include "RandomNumber.h"
#include "RecordTables.h"
#include "SharedWorld.h"
#include "Turret.h"
#include "TurretManager.h"
#include "WeaponFixture.h"
#include "World.h"

namespace turret_test {

constexpr uint32_t kBaseSheet = 23200, kGunSheet = 23201, kBarrelSheet = 23202, kWreckSheet = 23203;
constexpr uint32_t kWeapon = 1000, kSmoke = 1000;
constexpr double kDegree = 0.017453292519943295;

// A gun on a base with barrels and a wreck, weapon 1000, tracking (mode 3)
// at 90 degrees per second with 180 per second squared, the barrels
// recoiling 4 units at 80 and returning at 20, smoking 2.5 a second.
inline TurretPropertiesResource TrackingRecord()
{
    TurretPropertiesResource r;
    MakeDefaultTurretRecord(&r);
    r.baseImageFlag = 1, r.baseImageID = kBaseSheet;
    r.gunImageFlag = 1, r.gunImageID = kGunSheet;
    r.barrelImageFlag = 1, r.barrelImageID = kBarrelSheet;
    r.wreckImageFlag = 1, r.wreckImageID = kWreckSheet;
    r.weaponFlag = 1, r.weaponID = kWeapon;
    r.smokeFlag = 1, r.smokeParticleID = kSmoke, r.smokeRate = 2.5f;
    r.aimMode = kTurretAimTrack;
    r.turningSpeed = 90, r.turningAcceleration = 180;
    r.recoilFlag = 1, r.recoilDistance = 4, r.recoilSpeed = 80, r.returnSpeed = 20;
    return r;
}

inline std::vector<uint8_t> RecordBytes(const TurretPropertiesResource& record, int order)
{
    std::vector<uint8_t> bytes(sizeof(record));
    TurretManager::WriteRecord(record, order, bytes.data());
    return bytes;
}

class TurretFixture : public WeaponFixture
{
protected:
    TurretFixture()
        : savedTurrets(MFile::currentEndianness, world.random)
    {
    }

    void SetUp() override
    {
        WeaponFixture::SetUp();
        for (uint32_t id : {kBaseSheet, kGunSheet, kBarrelSheet, kWreckSheet})
            ASSERT_TRUE(state.AddSheet(id, 1, 0.0, 0, 16));
        ParticlePropertiesResource smoke;
        ParticleManager::FillDefaultRecord(&smoke);
        smoke.imageID = kSheet;
        ASSERT_TRUE(AddTo(*particles, kSmoke, smoke));
        // Two barrels either side of the muzzle, firing every few steps.
        Arm(Shot(), Gun(1000, [](EmitterPropertiesResource& r) { r.delayMin = r.delayMax = 0.05f; }),
            Mount(1000, [](WeaponPropertiesResource& r) {
                r.hasEmitter[1] = 1, r.emitterID[1] = 1000;
                r.mountX[0] = -3, r.mountX[1] = 3;
                r.mountY[0] = r.mountY[1] = 2;
            }));
        particles->UpdateImageReferences();
        ASSERT_TRUE(NewManager());
        world.random.Seed(777);
        effects.enemies = &enemies;
    }
    void TearDown() override
    {
        if (opened)
            opened->File()->CloseResourceFile();
        opened.reset();
        manager.reset();
        WeaponFixture::TearDown();
    }

    // A new turret manager of the test's own, made ready: the fixture's table
    // holds it, and lends it the weapons and particles (and the empty
    // explosions' manager: the turrets name no explosion).
    ::testing::AssertionResult NewManager()
    {
        manager = std::make_unique<TurretManager>();
        tables.records.turrets = manager.get();
        manager->tables = &tables;
        return manager->Initialize() ? ::testing::AssertionSuccess()
                                     : ::testing::AssertionFailure() << "the turret manager was not made ready";
    }

    // Writes the records (IDs from 1000) in `order` and reads them.
    bool Load(const std::vector<std::vector<uint8_t>>& records, int order)
    {
        ContainerBuilder builder(order);
        for (size_t i = 0; i < records.size(); i++)
            builder.Add(TurretLayout::kType, TurretLayout::kFirstID + static_cast<uint32_t>(i), records[i]);
        opened = std::make_unique<OpenedContainer>();
        if (!opened->Open(builder, "Turrets.orvx"))
            return false;
        const bool read = manager->ReadTurretResources(opened->File(), nullptr);
        MFile::currentEndianness = MFile::hostEndianness;
        return read;
    }
    bool LoadRecords(const std::vector<TurretPropertiesResource>& records)
    {
        std::vector<std::vector<uint8_t>> bytes;
        for (const TurretPropertiesResource& r : records)
            bytes.push_back(RecordBytes(r, ResourceLayout::kBigEndian));
        return Load(bytes, ResourceLayout::kBigEndian) && manager->ResourceCount() == records.size();
    }

    // A turret of record 1000 started at `heading` and activated, with the
    // carrier at the origin facing `heading`.
    void Start(Turret& turret, const TurretPropertiesResource& record, double heading = 0.0,
               Projectile::ProjectileOwner owner = Projectile::kProjectileOwnerGroundEnemy)
    {
        ASSERT_TRUE(LoadRecords({record})) << log.Content();
        turret.effects = &effects;
        turret.random = &world.random;
        turret.tables = &tables;
        ASSERT_TRUE(turret.Initialize());
        ASSERT_TRUE(turret.StartTurret(1000, 0, 0, 0, 0, heading, heading, 0, owner)) << log.Content();
        turret.Activate();
    }
    // One step of the clock: the carrier at the origin facing `heading`, then the update.
    void Step(Turret& turret, double heading = 0.0)
    {
        Tick();
        turret.UpdateProperties(0, 0, 0, 0, heading, 0);
        turret.Update();
    }

    SavedGlobals savedTurrets;
    // The enemies' flags the effects' table lends (nothing frozen).
    EnemyWorldFlags enemies;
    LogCapture log;
    std::unique_ptr<TurretManager> manager;
    std::unique_ptr<OpenedContainer> opened;
};

} // namespace turret_test
