// The goody records: arbitrary bytes as the 'GOOD' resources of a scenario
// file, read by the goody manager (header and exact size, byte order,
// references, validation); every record kept is then started in the goody
// pool over a small field and played for a while, with the player near and
// far, pushes, hits and collections asked for by the same bytes, until it
// has left the pool. Nothing may crash, leak, read out of bounds or convert a
// value it cannot hold.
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
#include "FuzzSetUp.h"
#include "GoodyList.h"
#include "GoodyManager.h"
#include "MFile.h"
#include "OpenedContainer.h"
#include "PlayerAircraftList.h"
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
    using namespace GoodyLayout;
    static PlayerAircraft player;
    static int32_t carrierActive = 1;
    static double carrierX = 200, carrierY = 100;
    [[maybe_unused]] static const bool ready = [] {
        // The shell's managers through the program's table, as the start-up
        // installs them; the turrets read their kinds through it too.
        InstallScenarioRecords(worldTables);
        FUZZ_REQUIRE(trigonometry.Initialize());
        FUZZ_REQUIRE(world.field.Initialize());
        world.goodies.collisions = &world.field;
        worldTables.records.goodies = &goodyManager;
        worldTables.records.playerAircraft = &playerAircraftManager;
        goodyManager.tables = &worldTables;
        world.goodies.tables = &worldTables;
        world.field.SetCollisionField(-500, 500, -500, 500);
        world.goodies.carrierLinked = 1;
        world.goodies.carrierActive = &carrierActive;
        world.goodies.carrierX = &carrierX;
        world.goodies.carrierY = &carrierY;
        world.goodies.playerAircraftList = &world.playerAircraftList;
        // The world's clock, lent through an effects' table that holds
        // nothing else.
        static EffectPools worldClock;
        worldClock.timer = &world.timer;
        world.goodies.effects = &worldClock;
        FUZZ_REQUIRE(spriteManager.initialized != 0 || spriteManager.Initialize());
        FUZZ_REQUIRE(goodyManager.Initialize());
        FUZZ_REQUIRE(world.goodies.Initialize());
        return true;
    }();
    if (size == 0)
        return 0;
    const int order = (data[0] & 1) ? ResourceLayout::kLittleEndian : ResourceLayout::kBigEndian;
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (data[0] & 2)
    {
        GoodyPropertiesResource record;
        MakeDefaultGoodyRecord(&record);
        std::vector<uint8_t> whole(sizeof(record));
        GoodyManager::WriteRecord(record, order, whole.data());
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
    if (!opened.Open(builder, "Goodies.orvx"))
        return 0;
    goodyManager.ReadGoodyResources(opened.File(), nullptr);
    MFile::currentEndianness = MFile::hostEndianness;

    world.goodies.Initialize(); // every slot free again
    world.playerAircraftList.controlledAircraft = &player;
    for (uint32_t index = 0; index < goodyManager.ResourceCount(); index++)
    {
        Goody* goody = nullptr;
        if (!world.goodies.StartGoody(index, 0, 0, 32, (bytes[0] & 1) != 0, &goody) || goody == nullptr)
            continue;
        for (int step = 0; step < 3000 && goody->objectActive; step++)
        {
            const uint8_t command = bytes[static_cast<size_t>(step) % bytes.size()];
            world.timer.clock += 0.01;
            player.x = (command & 0x10) ? goody->x + 20 : 900;
            player.y = (command & 0x20) ? goody->y - 30 : -900;
            if ((command & 0x0f) == 1)
                goody->BounceGoody(goody->x - 10, goody->y, command * 0.1, command * 4.0);
            if ((command & 0x0f) == 2)
                goody->DamageGoody(goody->x, goody->y, (command & 0x80) != 0);
            if ((command & 0x0f) == 3 && step > 1000)
                goody->GoodyCollected();
            if (command == 0xF4)
                goody->StartTestCollection();
            world.field.ClearSectors();
            world.goodies.Update();
        }
    }
    world.playerAircraftList.controlledAircraft = nullptr;
    goodyManager.DeleteResources(kFirstID, kLastID);
    return 0;
}
