// The teleporter records: arbitrary bytes as the 'TELE' resources of a
// scenario file, read by the teleporter manager (header and exact size, byte
// order, references, validation); every record kept is then started in the
// teleporter pool over a small field beside a second one of its number and
// played for a while, with the ship flown into it, hits and emergences asked
// for by the same bytes, until it has left the pool or the run ends. Nothing
// may crash, leak, read out of bounds or convert a value it cannot hold.
//
// Input: byte 0 chooses the byte order (bit 0) and whether the input is laid
// over a well-formed record (bit 1), so that short inputs reach every field;
// the rest is record 1000. Record 1001 is the same bytes cut in half.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "CollisionDetection.h"
#include "Collisions.h"
#include "ContainerBuilder.h"
#include "FuzzSetUp.h"
#include "MFile.h"
#include "OpenedContainer.h"
#include "PlayerAircraftList.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "SpriteManager.h"
#include "TeleporterList.h"
#include "TeleporterManager.h"
#include "Trigonometry.h"
#include "Turret.h"
#include "VersionedRecordHeader.h"
#include "VideoTimer.h"
#include "World.h"
#include "WorldTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace TeleporterLayout;
    static PlayerAircraft player;
    [[maybe_unused]] static const bool ready = [] {
        // The shell's managers through the program's table, as the start-up
        // installs them; the turrets read their kinds through it too.
        InstallScenarioRecords(worldTables);
        FUZZ_REQUIRE(trigonometry.Initialize());
        FUZZ_REQUIRE(world.field.Initialize());
        world.teleporterList.collisions = &world.field;
        worldTables.records.teleporters = &teleporterManager;
        world.teleporterList.tables = &worldTables;
        world.field.SetCollisionField(-500, 500, -500, 500);
        player.collisionRadius = 10;
        player.collisionRadiusSquared = 100;
        player.active = 1;
        world.teleporterList.playerAircraftList = &world.playerAircraftList;
        // The world's clock, lent through an effects' table that holds
        // nothing else.
        static EffectPools worldClock;
        worldClock.timer = &world.timer;
        world.teleporterList.effects = &worldClock;
        FUZZ_REQUIRE(spriteManager.initialized != 0 || spriteManager.Initialize());
        FUZZ_REQUIRE(teleporterManager.Initialize());
        FUZZ_REQUIRE(world.teleporterList.Initialize());
        return true;
    }();
    if (size == 0)
        return 0;
    const int order = (data[0] & 1) ? ResourceLayout::kLittleEndian : ResourceLayout::kBigEndian;
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (data[0] & 2)
    {
        TeleporterPropertiesResource record;
        MakeDefaultTeleporterRecord(&record);
        std::vector<uint8_t> whole(sizeof(record));
        TeleporterManager::WriteRecord(record, order, whole.data());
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
    if (!opened.Open(builder, "Teleporters.orvx"))
        return 0;
    teleporterManager.ReadTeleporterResources(opened.File(), nullptr);
    MFile::currentEndianness = MFile::hostEndianness;

    world.teleporterList.Initialize(); // every slot free again
    world.playerAircraftList.controlledAircraft = &player;
    for (uint32_t index = 0; index < teleporterManager.ResourceCount(); index++)
    {
        Teleporter* teleporter = nullptr;
        if (!world.teleporterList.StartTeleporter(index, 5, 0, 0, bytes[0] * 0.1, 32, &teleporter) ||
            teleporter == nullptr)
            continue;
        world.teleporterList.StartTeleporter(index, 5, 300, -200, 1.0, 32, nullptr);
        for (int step = 0; step < 3000 && teleporter->objectActive; step++)
        {
            const uint8_t command = bytes[static_cast<size_t>(step) % bytes.size()];
            world.timer.clock += 0.01;
            player.x = (command & 0x10) ? teleporter->x + 5 : 450;
            player.y = (command & 0x20) ? teleporter->y - 5 : -450;
            if ((command & 0x0f) == 2)
                teleporter->DamageTeleporter(command, teleporter->x, teleporter->y);
            if ((command & 0x0f) == 3)
                teleporter->ShipEmerged();
            if (command == 0xF4)
                teleporter->TeleporterActivated();
            world.field.ClearSectors();
            world.teleporterList.Update();
            CollisionDetectionShip(world);
        }
    }
    world.playerAircraftList.controlledAircraft = nullptr;
    teleporterManager.DeleteResources(kFirstID, kLastID);
    return 0;
}
