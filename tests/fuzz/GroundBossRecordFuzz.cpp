// The ground boss records: arbitrary bytes as the 'EGBS' resources of a
// scenario file, read by the ground boss manager (header and exact size, byte
// order, references, validation); every record kept is then started in the
// ground boss pool over a small field and played for a while, with the
// target point moved and hits asked for by the same bytes, until the boss is
// destroyed or the run ends; its goodies drop into the world's goody pool.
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

#include "Collisions.h"
#include "ContainerBuilder.h"
#include "EffectPools.h"
#include "FuzzGoodyPool.h"
#include "FuzzSetUp.h"
#include "GroundBossList.h"
#include "GroundBossManager.h"
#include "MFile.h"
#include "OpenedContainer.h"
#include "RecordTables.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "SpriteManager.h"
#include "Trigonometry.h"
#include "Turret.h"
#include "VersionedRecordHeader.h"
#include "VideoTimer.h"
#include "World.h"
#include "WorldTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace GroundBossLayout;
    [[maybe_unused]] static const bool ready = [] {
        // The shell's managers through the program's table, as the start-up
        // installs them; the turrets read their kinds through it too.
        InstallScenarioRecords(worldTables);
        worldTables.records = EmptyRecordTables()->records;
        worldTables.records.groundBosses = &groundBossManager;
        groundBossManager.tables = &worldTables;
        world.groundBossList.tables = &worldTables;
        FUZZ_REQUIRE(trigonometry.Initialize());
        FUZZ_REQUIRE(world.field.Initialize());
        world.groundBossList.collisions = &world.field;
        world.field.SetCollisionField(-500, 500, -500, 500);
        world.groundBossList.playerAircraftList = &world.playerAircraftList;
        // The bosses time by the world's clock, and start no effect.
        static EffectPools clockOnly;
        clockOnly.timer = &world.timer;
        clockOnly.enemies = &world.enemyFlags;
        world.groundBossList.effects = &clockOnly;
        // A destroyed boss drops its goodies into the world's pool.
        world.groundBossList.goodies = &world.goodies;
        FUZZ_REQUIRE(spriteManager.initialized != 0 || spriteManager.Initialize());
        FUZZ_REQUIRE(fuzz::MakeGoodyPoolReady());
        FUZZ_REQUIRE(groundBossManager.Initialize());
        FUZZ_REQUIRE(world.groundBossList.Initialize());
        return true;
    }();
    if (size == 0)
        return 0;
    const int order = (data[0] & 1) ? ResourceLayout::kLittleEndian : ResourceLayout::kBigEndian;
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (data[0] & 2)
    {
        GroundBossPropertiesResource record;
        MakeDefaultGroundBossRecord(&record);
        std::vector<uint8_t> whole(sizeof(record));
        GroundBossManager::WriteRecord(record, order, whole.data());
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
    if (!opened.Open(builder, "GroundBosses.orvx"))
        return 0;
    groundBossManager.ReadGroundBossResources(opened.File(), nullptr);
    MFile::currentEndianness = MFile::hostEndianness;

    world.groundBossList.Initialize(); // every slot free again
    world.goodies.Initialize(); // every goody slot free again
    for (uint32_t index = 0; index < groundBossManager.ResourceCount(); index++)
    {
        GroundBoss* boss = nullptr;
        if (!world.groundBossList.StartGroundBoss(index, 0, 0, bytes[0] * 0.1, 0, bytes.back() * 0.05, &boss) ||
            boss == nullptr)
            continue;
        for (int step = 0; step < 3000 && boss->state != GroundBoss::kDestroyed; step++)
        {
            const uint8_t command = bytes[static_cast<size_t>(step) % bytes.size()];
            world.timer.clock += 0.01;
            for (GroundBossList::Slot* slot = world.groundBossList.firstObject; slot != nullptr; slot = slot->nextInList)
            {
                slot->targetX = (command & 0x10) ? boss->x + 40 : 450;
                slot->targetY = (command & 0x20) ? boss->y - 40 : -450;
            }
            if ((command & 0x0f) == 2)
                boss->DamageGroundBoss(command * 0.25, boss->x, boss->y);
            world.enemyFlags.enemyUnitsFrozen = command == 0xF5 ? 1 : 0;
            world.field.ClearSectors();
            world.groundBossList.Update();
        }
    }
    world.enemyFlags.enemyUnitsFrozen = 0;
    groundBossManager.DeleteResources(kFirstID, kLastID);
    return 0;
}
