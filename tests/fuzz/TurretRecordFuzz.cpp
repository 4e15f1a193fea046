// The turret records: arbitrary bytes as the 'TURR' resources of a scenario
// file, read by the turret manager (header and exact size, byte order,
// references, validation); every record kept is then started as a turret on
// a carrier that wanders and turns, and played for a while with targets,
// hits, parking, the frozen time and destruction asked for by the same bytes.
// Nothing may crash, leak, read out of bounds or convert a value it cannot
// hold.
//
// Input: byte 0 chooses the byte order (bit 0) and whether the input is laid
// over a well-formed record (bit 1), so that short inputs reach every field;
// the rest is record 1000. Record 1001 is the same bytes cut in half.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ContainerBuilder.h"
#include "FuzzSetUp.h"
#include "MFile.h"
#include "OpenedContainer.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "SpriteManager.h"
#include "Trigonometry.h"
#include "Turret.h"
#include "TurretManager.h"
#include "VersionedRecordHeader.h"
#include "VideoTimer.h"
#include "World.h"
#include "WorldTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace TurretLayout;
    static Turret turret;
    // The shell's managers, through a table of the target's own.
    static WorldTables tables;
    // The world's clock alone: the objects start no effects of the world.
    static EffectPools clockOnly;
    [[maybe_unused]] static const bool ready = [] {
        FUZZ_REQUIRE(trigonometry.Initialize());
        turret.random = &world.random;
        clockOnly.timer = &world.timer;
        clockOnly.enemies = &world.enemyFlags;
        turret.effects = &clockOnly;
        tables.records.turrets = &turretManager;
        tables.records.weapons = &weaponManager;
        // The turret's weapon arms its emitters through the table.
        tables.records.emitters = &emitterManager;
        tables.records.explosions = &explosionManager;
        tables.records.particles = &particleManager;
        turretManager.tables = turret.tables = &tables;
        FUZZ_REQUIRE(spriteManager.initialized != 0 || spriteManager.Initialize());
        FUZZ_REQUIRE(turretManager.Initialize());
        FUZZ_REQUIRE(turret.Initialize());
        return true;
    }();
    if (size == 0)
        return 0;
    const int order = (data[0] & 1) ? ResourceLayout::kLittleEndian : ResourceLayout::kBigEndian;
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (data[0] & 2)
    {
        TurretPropertiesResource record;
        MakeDefaultTurretRecord(&record);
        std::vector<uint8_t> whole(sizeof(record));
        TurretManager::WriteRecord(record, order, whole.data());
        std::copy_n(bytes.begin(), std::min(bytes.size(), whole.size() - VersionedRecordHeader::kSize),
                    whole.begin() + VersionedRecordHeader::kSize);
        bytes = std::move(whole);
    }
    if (bytes.empty())
        return 0;

    ContainerBuilder builder(order);
    builder.Add(kType, 1000, bytes);
    builder.Add(kType, 1001, std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2));
    OpenedContainer opened;
    if (!opened.Open(builder, "Turrets.orvx"))
        return 0;
    turretManager.ReadTurretResources(opened.File(), nullptr);
    MFile::currentEndianness = MFile::hostEndianness;

    for (uint32_t index = 0; index < turretManager.ResourceCount(); index++)
    {
        const uint32_t id = turretManager.GetResourceIDFromIndex(index);
        const auto owner = static_cast<Projectile::ProjectileOwner>(bytes[0] & 3);
        if (!turret.StartTurret(id, 0, 0, 1, 2, bytes[0] * 0.1, 0.5, 0, owner))
            continue;
        turret.Activate();
        double x = 0, y = 0, heading = 0;
        for (int step = 0; step < 2000; step++)
        {
            const uint8_t command = bytes[static_cast<size_t>(step) % bytes.size()];
            world.timer.clock += 0.01;
            heading += (command & 0x0f) * 0.01 - 0.07;
            x += (command & 0x10) ? 1 : -1;
            y += (command & 0x20) ? 1 : -1;
            turret.UpdateProperties(x, y, 1, 1, heading, 0);
            turret.SetTarget(x + command - 128, y + (command >> 2) - 32, 0, 0);
            switch (command & 0xC0)
            {
            case 0x40:
                turret.Damage();
                break;
            case 0x80:
                turret.Park();
                break;
            default:
                if (command == 0xFF)
                    turret.Activate();
                break;
            }
            world.enemyFlags.enemyUnitsFrozen = command == 0x3F ? 1 : 0;
            turret.Update();
        }
        turret.Destroy();
        turret.Update();
        world.enemyFlags.enemyUnitsFrozen = 0;
    }
    turretManager.DeleteResources(kFirstID, kLastID);
    return 0;
}
