// The map barrier records and the map barrier layer on arbitrary bytes.
//
// Records: the bytes as the 'MBAR' resources of a scenario file, read by the
// map barrier manager (header and exact size, byte order, references,
// validation); every record kept is started in the pool and asked the circle,
// closeness and point questions the collision passes ask, from points and
// velocities the same bytes give, over some steps.
//
// Layer: a well-formed barrier kind 1000 is held; the bytes are a stored
// 'LYRM' layer, which the layer checks and reads, starting live barriers; a
// layer it accepts is written in both byte orders and must be accepted again
// with the same count. Nothing may crash, leak or read out of bounds.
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
#include "MFile.h"
#include "MResource.h"
#include "MapBarrierLayer.h"
#include "MapBarrierList.h"
#include "MapBarrierManager.h"
#include "OpenedContainer.h"
#include "RecordTables.h"
#include "ScenarioRecords.h"
#include "SharedWorld.h"
#include "SpriteManager.h"
#include "Trigonometry.h"
#include "Turret.h"
#include "VideoTimer.h"
#include "World.h"
#include "WorldTables.h"

namespace {

bool ReadRecords(const std::vector<std::vector<uint8_t>>& records, int order)
{
    ContainerBuilder builder(order);
    for (size_t i = 0; i < records.size(); i++)
        builder.Add(MapBarrierLayout::kType, MapBarrierLayout::kFirstID + static_cast<uint32_t>(i), records[i]);
    OpenedContainer opened;
    if (!opened.Open(builder, "Barriers.orvx"))
        return false;
    const bool read = mapBarrierManager.ReadMapBarrierResources(opened.File(), nullptr);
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
    world.mapBarrierList.Empty();
    for (uint32_t index = 0; index < mapBarrierManager.ResourceCount(); index++)
    {
        MapBarrier* barrier = nullptr;
        if (!world.mapBarrierList.StartMapBarrier(index, Value(bytes, 0), Value(bytes, 1), Value(bytes, 2),
                                            Value(bytes, 3), &barrier) ||
            barrier == nullptr)
            continue;
        barrier->RecomputeProperties();
        barrier->Activate();
        for (size_t step = 0; step < 200; step++)
        {
            const double x = Value(bytes, step), y = Value(bytes, step + 1);
            const double vx = Value(bytes, step + 2), vy = Value(bytes, step + 3);
            const double r = bytes[(step + 4) % bytes.size()] / 8.0;
            double a = 0, b = 0, c = 0, d = 0;
            barrier->IsPlayerShipColliding(x, y, vx, vy, r, &a, &b, &c, &d);
            barrier->IsPlayerShipClose(x, y, r, &a, &b);
            barrier->IsProjectileColliding(x, y, vx, vy, r, &a, &b, &c);
            world.timer.clock += 0.01;
            world.field.ClearSectors();
            world.mapBarrierList.Update();
        }
    }
    mapBarrierManager.DeleteResources(MapBarrierLayout::kFirstID, MapBarrierLayout::kLastID);
}

void Layer(int order, const std::vector<uint8_t>& bytes)
{
    MapBarrierPropertiesResource kind;
    MakeDefaultMapBarrierRecord(&kind);
    std::vector<uint8_t> record(sizeof(kind));
    MapBarrierManager::WriteRecord(kind, order, record.data());
    if (!ReadRecords({record}, order))
        return;
    fuzz::ByteOrderGuard guard;
    MFile::currentEndianness = order == ResourceLayout::kBigEndian ? MFile::kBigEndian : MFile::kLittleEndian;
    world.mapBarrierList.Empty();
    MapBarrierLayer layer;
    layer.mapBarrierList = &world.mapBarrierList;
    layer.tables = &worldTables;
    MResource resource;
    if (resource.CreateResource(FourCharCode("LYRM"), 110000, "Fuzz", static_cast<uint32_t>(bytes.size()),
                                bytes.data()) &&
        layer.InitializeLayerFromResource(&resource))
    {
        for (int written : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
        {
            std::unique_ptr<MResource> out(layer.GetLayerResource(2, "Fuzz", written));
            uint32_t count = 0;
            if (!out ||
                !PlacementLayerRecord::Check(layer.format, out->GetResourceDataPointer(), out->GetResourceLength(),
                                             fuzz::Foreign(written), &count) ||
                count != layer.Count())
                __builtin_trap();
        }
    }
    mapBarrierManager.DeleteResources(MapBarrierLayout::kFirstID, MapBarrierLayout::kLastID);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    [[maybe_unused]] static const bool ready = [] {
        // The shell's managers through the program's table, as the start-up
        // installs them; the turrets read their kinds through it too.
        InstallScenarioRecords(worldTables);
        worldTables.records = EmptyRecordTables()->records;
        worldTables.records.mapBarriers = &mapBarrierManager;
        mapBarrierManager.tables = &worldTables;
        world.mapBarrierList.tables = &worldTables;
        FUZZ_REQUIRE(trigonometry.Initialize());
        FUZZ_REQUIRE(world.field.Initialize());
        world.mapBarrierList.collisions = &world.field;
        world.field.SetCollisionField(-1000, 1000, -1000, 1000);
        world.mapBarrierList.playerAircraftList = &world.playerAircraftList;
        // The world's clock, lent through an effects' table that holds
        // nothing else.
        static EffectPools worldClock;
        worldClock.timer = &world.timer;
        world.mapBarrierList.effects = &worldClock;
        FUZZ_REQUIRE(spriteManager.initialized != 0 || spriteManager.Initialize());
        FUZZ_REQUIRE(mapBarrierManager.Initialize());
        FUZZ_REQUIRE(world.mapBarrierList.Initialize());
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
