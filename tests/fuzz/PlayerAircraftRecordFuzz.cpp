// The player aircraft records: arbitrary bytes as the 'SHIP' resources of a
// scenario file, read by the player aircraft manager (header and size rules,
// byte order, references, validation); every record kept is then started in
// the aircraft pool and flown for a while under commands taken from the same
// bytes, with rolls, loops, the aerobrake and the special loop asked for.
// Nothing may crash, leak, read out of bounds or convert a value it cannot hold.
//
// Input: byte 0 chooses the byte order (bit 0) and whether the input is laid
// over a well-formed record (bit 1), so that short inputs reach every field;
// the rest is record 1000. Record 1001 is the same bytes cut in half.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ContainerBuilder.h"
#include "FuzzSetUp.h"
#include "MFile.h"
#include "OpenedContainer.h"
#include "PlayerAircraftList.h"
#include "PlayerAircraftManager.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "SpriteManager.h"
#include "Turret.h"
#include "VersionedRecordHeader.h"
#include "VideoTimer.h"
#include "World.h"
#include "WorldTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace PlayerAircraftLayout;
    // The world's clock alone: the objects start no effects of the world.
    static EffectPools clockOnly;
    [[maybe_unused]] static const bool ready = [] {
        // The shell's managers through the program's table, as the start-up
        // installs them; the turrets read their kinds through it too.
        InstallScenarioRecords(worldTables);
        worldTables.records.playerAircraft = &playerAircraftManager;
        world.playerAircraftList.tables = &worldTables;
        clockOnly.timer = &world.timer;
        world.playerAircraftList.effects = &clockOnly;
        FUZZ_REQUIRE(spriteManager.initialized != 0 || spriteManager.Initialize());
        FUZZ_REQUIRE(playerAircraftManager.Initialize());
        FUZZ_REQUIRE(world.playerAircraftList.Initialize());
        return true;
    }();
    if (size == 0)
        return 0;
    const int order = (data[0] & 1) ? ResourceLayout::kLittleEndian : ResourceLayout::kBigEndian;
    const bool swap = order != ResourceLayout::HostByteOrder();
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (data[0] & 2)
    {
        PlayerAircraftPropertiesResource record;
        MakeDefaultPlayerAircraftRecord(&record);
        std::vector<uint8_t> whole(sizeof(record));
        RecordLayout::Write(record, kFields, swap, whole.data());
        std::copy_n(bytes.begin(), std::min(bytes.size(), whole.size() - VersionedRecordHeader::kSize),
                    whole.begin() + VersionedRecordHeader::kSize);
        bytes = std::move(whole);
    }

    ContainerBuilder builder(order);
    builder.Add(kType, 1000, bytes);
    builder.Add(kType, 1001, std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2));
    OpenedContainer opened;
    if (!opened.Open(builder, "Aircraft.orvx"))
        return 0;
    playerAircraftManager.ReadPlayerAircraftResources(opened.File(), nullptr);
    MFile::currentEndianness = MFile::hostEndianness;

    world.playerAircraftList.Initialize(); // every slot free again
    for (uint32_t index = 0; index < playerAircraftManager.ResourceCount(); index++)
    {
        PlayerAircraft* aircraft = nullptr;
        if (!world.playerAircraftList.StartPlayerAircraft(index, index, 0, 0, 0, 32, &aircraft) ||
            !world.playerAircraftList.SetControlledAircraft(index))
            continue;
        for (int step = 0; step < 600; step++)
        {
            const uint8_t command = bytes[static_cast<size_t>(step) % bytes.size()];
            world.timer.clock += 0.01;
            aircraft->TurnAircraft((command & 3) == 1 ? 1.0 : (command & 3) == 2 ? -1.0 : 0.0);
            aircraft->ActivateAfterburner((command & 4) ? 1.0 : 0.0);
            if (command & 8)
                aircraft->SetStrafing();
            if ((command & 0x30) == 0x10)
                aircraft->StartRollManeuver(command & 0x40);
            if ((command & 0x30) == 0x20)
                aircraft->StartLoopManeuver();
            if ((command & 0x30) == 0x30)
                aircraft->StartAerobrakeManeuver();
            if (command == 0xFF)
                aircraft->StartSpecialLoopManeuver(step * 0.1);
            if (command == 0x80)
                aircraft->InitiateExtraPush(command, step);
            aircraft->Update();
            aircraft->IsColliding(aircraft->x, aircraft->y);
        }
        aircraft->GetVelocityX();
        aircraft->GetVelocityY();
    }
    playerAircraftManager.DeleteResources(kFirstID, kLastID);
    return 0;
}
