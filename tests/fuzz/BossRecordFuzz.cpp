// The air boss records: arbitrary bytes as the 'BOSS' resources of a
// scenario file, read by the air boss manager (header and exact size, byte
// order, references, validation); every record kept is then started in the
// boss pool over a small field, a second one splitting from it, and flown
// for a while with hits and kills asked for by the same bytes and the
// player's aircraft in and out of view, until it has left the pool or the run
// ends; a death drops its goodies into the world's goody pool. Nothing may
// crash, leak, read out of bounds or convert a value it cannot hold.
//
// Input: byte 0 chooses the byte order (bit 0) and whether the input is laid
// over a well-formed record (bit 1), so that short inputs reach every field;
// the rest is record 1000. Record 1001 is the same bytes cut in half.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "BossList.h"
#include "BossManager.h"
#include "Collisions.h"
#include "ContainerBuilder.h"
#include "FuzzSetUp.h"
#include "MFile.h"
#include "OpenedContainer.h"
#include "PlayerAircraftList.h"
#include "RecordTables.h"
#include "ScenarioRecords.h"
#include "SpriteManager.h"
#include "EffectPools.h"
#include "FuzzGoodyPool.h"
#include "SharedWorld.h"
#include "Trigonometry.h"
#include "Turret.h"
#include "VersionedRecordHeader.h"
#include "VideoTimer.h"
#include "WorldTables.h"
#include "World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace BossLayout;
    static PlayerAircraft player;
    [[maybe_unused]] static const bool ready = [] {
        // The shell's managers through the program's table, as the start-up
        // installs them; the turrets read their kinds through it too.
        InstallScenarioRecords(worldTables);
        worldTables.records = EmptyRecordTables()->records;
        bossManager.tables = &worldTables;
        FUZZ_REQUIRE(trigonometry.Initialize());
        FUZZ_REQUIRE(world.field.Initialize());
        world.bossList.collisions = &world.field;
        worldTables.records.bosses = &bossManager;
        world.bossList.tables = &worldTables;
        world.field.SetCollisionField(-3000, 3000, -3000, 3000);
        world.bossList.playerAircraftList = &world.playerAircraftList;
        world.bossList.random = &world.random;
        // The bosses see the world's view (their radio calls) and time by its
        // clock, and start no effect.
        static EffectPools viewOnly;
        viewOnly.view = &world.viewTransform;
        viewOnly.timer = &world.timer;
        viewOnly.enemies = &world.enemyFlags;
        world.bossList.effects = &viewOnly;
        // A dying boss drops its goodies into the world's pool.
        world.bossList.goodies = &world.goodies;
        FUZZ_REQUIRE(spriteManager.initialized != 0 || spriteManager.Initialize());
        FUZZ_REQUIRE(fuzz::MakeGoodyPoolReady());
        FUZZ_REQUIRE(bossManager.Initialize());
        FUZZ_REQUIRE(world.bossList.Initialize());
        return true;
    }();
    if (size == 0)
        return 0;
    const int order = (data[0] & 1) ? ResourceLayout::kLittleEndian : ResourceLayout::kBigEndian;
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (data[0] & 2)
    {
        BossPropertiesResource record;
        MakeDefaultBossRecord(&record);
        std::vector<uint8_t> whole(sizeof(record));
        BossManager::WriteRecord(record, order, whole.data());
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
    if (!opened.Open(builder, "Bosses.orvx"))
        return 0;
    bossManager.ReadBossResources(opened.File(), nullptr);
    MFile::currentEndianness = MFile::hostEndianness;

    world.bossList.EmptyPool();
    world.goodies.Initialize(); // every goody slot free again
    world.playerAircraftList.controlledAircraft = &player;
    for (uint32_t index = 0; index < bossManager.ResourceCount(); index++)
    {
        Boss* boss = nullptr;
        if (!world.bossList.StartBoss(index, 0, 0, bytes[0] * 0.1, nullptr, &boss) || boss == nullptr)
            continue;
        world.bossList.StartBoss(index, 100, 0, 1.0, boss, nullptr);
        if (bytes[0] & 1)
            boss->BeginArrival(world.timer.clock);
        for (int step = 0; step < 3000 && boss->objectActive; step++)
        {
            const uint8_t command = bytes[static_cast<size_t>(step) % bytes.size()];
            world.timer.clock += 0.01;
            player.x = (command & 0x10) ? boss->x + 5 : 2900;
            player.y = (command & 0x20) ? boss->y - 5 : -2900;
            world.viewTransform.shipTargetX = player.x, world.viewTransform.shipTargetY = player.y;
            if ((command & 0x0f) == 2)
                boss->DamageBoss(command, boss->x + (command & 0x40 ? 30 : -30), boss->y);
            if (command == 0xF4)
                world.enemyFlags.enemyUnitsFrozen ^= 1;
            world.field.ClearSectors();
            world.bossList.Update();
        }
        world.enemyFlags.enemyUnitsFrozen = 0;
        world.bossList.EmptyPool();
    }
    world.playerAircraftList.controlledAircraft = nullptr;
    bossManager.DeleteResources(kFirstID, kLastID);
    return 0;
}
