// The aircraft progression record: arbitrary bytes as a scenario's 'PLPR'
// resource, read by the aircraft progression manager (a short record taken as
// far as it goes, byte order, references to the aircraft kinds, validation);
// the plan read then hands out the starting fleet and is asked which aircraft
// may be bought. Nothing may crash, leak or read out of bounds.
//
// Input: byte 0 chooses the byte order (bit 0, set: big-endian); the rest is
// the record. One plain aircraft kind, 'SHIP' 1000, is there for the plan to name.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "AircraftProgressionManager.h"
#include "ContainerBuilder.h"
#include "EffectPools.h"
#include "FuzzSetUp.h"
#include "FuzzSupport.h"
#include "OpenedContainer.h"
#include "PlayerAircraftList.h"
#include "PlayerAircraftManager.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "SpriteManager.h"
#include "Turret.h"
#include "World.h"
#include "WorldTables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int32_t allAircraftCheat = 0;
    [[maybe_unused]] static const bool ready = [] {
        // The shell's managers through the program's table, as the start-up
        // installs them; the turrets read their kinds through it too.
        InstallScenarioRecords(worldTables);
        worldTables.records.playerAircraft = &playerAircraftManager;
        world.playerAircraftList.tables = &worldTables;
        // The pool times by the world's clock, and starts no effect.
        static EffectPools clockOnly;
        clockOnly.timer = &world.timer;
        world.playerAircraftList.effects = &clockOnly;
        FUZZ_REQUIRE(spriteManager.initialized != 0 || spriteManager.Initialize());
        FUZZ_REQUIRE(playerAircraftManager.Initialize());
        FUZZ_REQUIRE(world.playerAircraftList.Initialize());
        // One aircraft kind the plan can name.
        PlayerAircraftPropertiesResource kind;
        MakeDefaultPlayerAircraftRecord(&kind);
        std::vector<uint8_t> bytes(sizeof(kind));
        RecordLayout::Write(kind, PlayerAircraftLayout::kFields, fuzz::Foreign(ResourceLayout::kBigEndian),
                            bytes.data());
        ContainerBuilder builder(ResourceLayout::kBigEndian);
        builder.Add(PlayerAircraftLayout::kType, 1000, bytes);
        OpenedContainer opened;
        FUZZ_REQUIRE(opened.Open(builder, "Aircraft.orvx"));
        FUZZ_REQUIRE(playerAircraftManager.ReadPlayerAircraftResources(opened.File(), nullptr));
        MFile::currentEndianness = MFile::hostEndianness;
        FUZZ_REQUIRE(playerAircraftManager.ResourceCount() == 1);
        aircraftProgressionManager.allAircraftCheat = &allAircraftCheat;
        FUZZ_REQUIRE(aircraftProgressionManager.Initialize(WorldFleet(world)));
        return true;
    }();
    if (size == 0)
        return 0;
    fuzz::ByteOrderGuard guard;
    const int order = fuzz::OrderOf(data[0]);
    ContainerBuilder builder(order);
    builder.Add(AircraftProgressionLayout::kType, AircraftProgressionLayout::kResourceID,
                std::vector<uint8_t>(data + 1, data + size));
    OpenedContainer opened;
    if (!opened.Open(builder, "Progression.orvx"))
        return 0;
    aircraftProgressionManager.CreateNewDefaultAircraftProgression();
    aircraftProgressionManager.ReadAircraftProgressionPropertiesResources(opened.File());
    MFile::currentEndianness = MFile::hostEndianness;
    if (aircraftProgressionManager.progression.entryCount > AircraftProgressionManager::kMaxEntries)
        __builtin_trap();

    world.playerAircraftList.Initialize(); // every slot free again
    aircraftProgressionManager.InitializeStartingAircraft(WorldFleet(world));
    aircraftProgressionManager.UpdateCurrentAircraft(WorldFleet(world));
    aircraftProgressionManager.CanBuyAuthorizedPlane(WorldFleet(world));
    aircraftProgressionManager.AutomaticallyBuyBestPlane(WorldFleet(world));
    aircraftProgressionManager.StartNextAvailableAircraft(WorldFleet(world));
    world.playerAircraftList.Initialize();
    return 0;
}
