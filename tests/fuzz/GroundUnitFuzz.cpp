// The ground unit records and the ground unit layer on arbitrary bytes.
//
// Records: the bytes as the 'EGND' resources of a scenario file, read by the
// ground unit manager (header and exact size, byte order, references,
// validation); every record kept is started in the pool on a path the same
// bytes give and run for some steps with a player nearby, hit, and asked
// the collision question.
//
// Layer: a well-formed ground unit kind 1000 is held; the bytes are a stored
// 'LYRG' layer, which the layer checks and reads, starting live units; a layer
// it accepts is written in both byte orders and must read back to the same
// count. Nothing may crash, leak or read out of bounds.
//
// Input: byte 0 chooses the byte order (bit 0) and records or layer (bit 1);
// the rest is the record or the layer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Collisions.h"
#include "ContainerBuilder.h"
#include "FuzzSetUp.h"
#include "FuzzSupport.h"
#include "GroundUnitLayer.h"
#include "GroundUnitList.h"
#include "GroundUnitManager.h"
#include "MFile.h"
#include "MResource.h"
#include "OpenedContainer.h"
#include "RecordTables.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "SpriteManager.h"
#include "TextRenderer.h"
#include "Trigonometry.h"
#include "Turret.h"
#include "VideoTimer.h"
#include "WorldTables.h"
#include "World.h"

namespace {

bool ReadRecords(const std::vector<std::vector<uint8_t>>& records, int order)
{
    ContainerBuilder builder(order);
    for (size_t i = 0; i < records.size(); i++)
        builder.Add(GroundUnitLayout::kType, GroundUnitLayout::kFirstID + static_cast<uint32_t>(i), records[i]);
    OpenedContainer opened;
    if (!opened.Open(builder, "GroundUnits.orvx"))
        return false;
    const bool read = groundUnitManager.ReadGroundUnitResources(opened.File(), nullptr);
    MFile::currentEndianness = MFile::hostEndianness;
    return read;
}

double Value(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<int8_t>(bytes[at % bytes.size()]) * 4.0;
}

void Records(int order, const std::vector<uint8_t>& bytes)
{
    ReadRecords({bytes, std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2)}, order);
    world.groundUnitList.Empty();
    for (uint32_t index = 0; index < groundUnitManager.ResourceCount(); index++)
    {
        GroundUnit* unit = nullptr;
        if (!world.groundUnitList.StartGroundUnit(index, Value(bytes, 0), Value(bytes, 1), Value(bytes, 2) / 100.0,
                                            Value(bytes, 3), Value(bytes, 4), Value(bytes, 5) / 100.0, &unit) ||
            unit == nullptr)
            continue;
        for (size_t step = 0; step < 200; step++)
        {
            world.groundUnitList.SetPlayerTarget(Value(bytes, step), Value(bytes, step + 1), Value(bytes, step + 2),
                                           Value(bytes, step + 3));
            unit->IsColliding(Value(bytes, step + 4), Value(bytes, step + 5), 0.0);
            if (step % 50 == 49)
                unit->DamageGroundUnit(bytes[step % bytes.size()] / 16.0, unit->x, unit->y);
            world.timer.clock += 0.01;
            world.field.ClearSectors();
            world.groundUnitList.Update();
        }
    }
    world.groundUnitList.Empty();
    groundUnitManager.DeleteResources(GroundUnitLayout::kFirstID, GroundUnitLayout::kLastID);
}

void Layer(int order, const std::vector<uint8_t>& bytes)
{
    GroundUnitPropertiesResource kind;
    MakeDefaultGroundUnitRecord(&kind);
    kind.pathType = 4;
    std::vector<uint8_t> record(sizeof(kind));
    GroundUnitManager::WriteRecord(kind, order, record.data());
    if (!ReadRecords({record}, order))
        return;
    fuzz::ByteOrderGuard guard;
    MFile::currentEndianness = order == ResourceLayout::kBigEndian ? MFile::kBigEndian : MFile::kLittleEndian;
    world.groundUnitList.Empty();
    GroundUnitLayer layer;
    layer.tables = &worldTables;
    layer.groundUnitList = &world.groundUnitList;
    MResource resource;
    if (resource.CreateResource(GroundUnitLayerRecord::kType, 60000, "Fuzz", static_cast<uint32_t>(bytes.size()),
                                bytes.data()) &&
        layer.InitializeLayerFromResource(&resource))
    {
        layer.ProcessGroundUnitLayer();
        for (int written : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
        {
            std::unique_ptr<MResource> out(layer.GetLayerResource(2, "Fuzz", written));
            GroundUnitLayer again;
            again.tables = &worldTables;
            again.groundUnitList = &world.groundUnitList;
            world.groundUnitList.Empty();
            MFile::currentEndianness = MFile::hostEndianness;
            if (!out || !again.InitializeLayerFromResource(out.get()) ||
                again.placementCount() != layer.placementCount())
                __builtin_trap();
        }
    }
    world.groundUnitList.Empty();
    groundUnitManager.DeleteResources(GroundUnitLayout::kFirstID, GroundUnitLayout::kLastID);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The world's clock alone: the objects start no effects of the world.
    static EffectPools clockOnly;
    [[maybe_unused]] static const bool ready = [] {
        // The shell's managers through the program's table, as the start-up
        // installs them; the turrets read their kinds through it too.
        InstallScenarioRecords(worldTables);
        worldTables.records = EmptyRecordTables()->records;
        groundUnitManager.tables = &worldTables;
        FUZZ_REQUIRE(trigonometry.Initialize());
        FUZZ_REQUIRE(world.field.Initialize());
        world.groundUnitList.collisions = &world.field;
        worldTables.records.groundUnits = &groundUnitManager;
        world.groundUnitList.tables = &worldTables;
        world.field.SetCollisionField(-1000, 1000, -1000, 1000);
        world.groundUnitList.playerAircraftList = &world.playerAircraftList;
        clockOnly.timer = &world.timer;
        world.groundUnitList.effects = &clockOnly;
        FUZZ_REQUIRE(spriteManager.initialized != 0 || spriteManager.Initialize());
        FUZZ_REQUIRE(groundUnitManager.Initialize());
        FUZZ_REQUIRE(world.groundUnitList.Initialize());
        return true;
    }();
    if (size < 2)
        return 0;
    const int order = fuzz::OrderOf(data[0]);
    const std::vector<uint8_t> bytes(data + 1, data + size);
    if (data[0] & 2)
        Layer(order, bytes);
    else
        Records(order, bytes);
    return 0;
}
