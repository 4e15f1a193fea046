// The air barrier records: arbitrary bytes as the 'EBAR' resources of a
// scenario file, read by the air barrier manager (header and exact size,
// byte order, references, validation); every record kept is then started in
// the air barrier pool over a small field and played for a while, aimed at,
// hit and tested by points and a ship as the same bytes ask, until it has
// left the pool or the run ends. Nothing may crash, leak, read out of bounds
// or convert a value it cannot hold.
//
// Input: byte 0 chooses the byte order (bit 0) and whether the input is laid
// over a well-formed record (bit 1), so that short inputs reach every field;
// the rest is record 1000. Record 1001 is the same bytes cut in half.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "AirBarrierList.h"
#include "AirBarrierManager.h"
#include "Collisions.h"
#include "ContainerBuilder.h"
#include "FuzzSetUp.h"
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
#include "WorldTables.h"
#include "World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace AirBarrierLayout;
    // The world's clock alone: the objects start no effects of the world.
    static EffectPools clockOnly;
    [[maybe_unused]] static const bool ready = [] {
        // The shell's managers through the program's table, as the start-up
        // installs them; the turrets read their kinds through it too.
        InstallScenarioRecords(worldTables);
        worldTables.records = EmptyRecordTables()->records;
        airBarrierManager.tables = &worldTables;
        FUZZ_REQUIRE(trigonometry.Initialize());
        FUZZ_REQUIRE(world.field.Initialize());
        world.airBarrierList.collisions = &world.field;
        worldTables.records.airBarriers = &airBarrierManager;
        world.airBarrierList.tables = &worldTables;
        world.field.SetCollisionField(-500, 500, -500, 500);
        world.airBarrierList.playerAircraftList = &world.playerAircraftList;
        clockOnly.timer = &world.timer;
        world.airBarrierList.effects = &clockOnly;
        FUZZ_REQUIRE(spriteManager.initialized != 0 || spriteManager.Initialize());
        FUZZ_REQUIRE(airBarrierManager.Initialize());
        FUZZ_REQUIRE(world.airBarrierList.Initialize());
        return true;
    }();
    if (size == 0)
        return 0;
    const int order = (data[0] & 1) ? ResourceLayout::kLittleEndian : ResourceLayout::kBigEndian;
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (data[0] & 2)
    {
        AirBarrierPropertiesResource record;
        MakeDefaultAirBarrierRecord(&record);
        std::vector<uint8_t> whole(sizeof(record));
        AirBarrierManager::WriteRecord(record, order, whole.data());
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
    if (!opened.Open(builder, "AirBarriers.orvx"))
        return 0;
    airBarrierManager.ReadAirBarrierResources(opened.File(), nullptr);
    MFile::currentEndianness = MFile::hostEndianness;

    world.airBarrierList.Initialize(); // every slot free again
    for (uint32_t index = 0; index < airBarrierManager.ResourceCount(); index++)
    {
        AirBarrier* barrier = nullptr;
        if (!world.airBarrierList.StartAirBarrier(index, 0, 0, bytes[0] * 0.05, &barrier) || barrier == nullptr)
            continue;
        for (int step = 0; step < 2000 && barrier->objectActive; step++)
        {
            const uint8_t command = bytes[static_cast<size_t>(step) % bytes.size()];
            world.timer.clock += 0.01;
            barrier->targetX = (command & 0x10) ? 40.0 : -300.0;
            barrier->targetY = (command & 0x20) ? -40.0 : 300.0;
            const double px = barrier->bodyX + (command & 0x0f) - 8, py = barrier->bodyY + (command >> 4) - 8;
            barrier->IsColliding(px, py, nullptr, nullptr, nullptr, nullptr);
            barrier->IsShipColliding(px, py, 10, nullptr, nullptr, nullptr);
            if ((command & 0x0f) == 2)
                barrier->DamageAirBarrier(command, px, py);
            world.field.ClearSectors();
            world.airBarrierList.Update();
        }
    }
    world.airBarrierList.Empty();
    airBarrierManager.DeleteResources(kFirstID, kLastID);
    return 0;
}
