// The map records: arbitrary bytes as the 'BMAP' record of map 0 and as its
// bottom background layer, read by the map manager and the background layer
// manager, then asked for the map's size and texts and built into a level's
// twelve layers. Nothing may crash, leak or read out of bounds.
//
// Input: byte 0 chooses the byte order (bit 0, as FuzzSupport.h) and whether
// the input is laid over a well-formed map record (bit 1), so that short
// inputs reach every field; the rest is the map record. The bottom layer is
// the same bytes after the first 32.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "AirBarrierLayerManager.h"
#include "AmbientSoundLayerManager.h"
#include "BackgroundLayer.h"
#include "BackgroundLayerManager.h"
#include "BossLayerManager.h"
#include "ContainerBuilder.h"
#include "ExtraLayerManager.h"
#include "FuzzSetUp.h"
#include "FuzzSupport.h"
#include "GroundUnitLayerManager.h"
#include "MapBarrierLayerManager.h"
#include "MapManager.h"
#include "MapRecord.h"
#include "OpenedContainer.h"
#include "ParticleLayerManager.h"
#include "PlacementLayer.h"
#include "ScenarioRecords.h"
#include "TileLayer.h"
#include "TileLayerManager.h"
#include "TypeLayer.h"
#include "TypeLayerManager.h"
#include "VideoTimer.h"
#include "WorldTables.h"

namespace {

std::vector<LayerResourceManager*> Managers()
{
    return {&backgroundLayerManager, &tileLayerManager,     &extraLayerManager,        &groundUnitLayerManager,
            &airBarrierLayerManager, &typeLayerManager,     &particleLayerManager,     &bossLayerManager,
            &ambientSoundLayerManager, &mapBarrierLayerManager};
}

bool Ready()
{
    InstallScenarioRecords(worldTables);
    FUZZ_REQUIRE(mapManager.Initialize());
    for (LayerResourceManager* manager : Managers())
        FUZZ_REQUIRE(manager->Initialize());
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    [[maybe_unused]] static const bool ready = Ready();
    if (size == 0)
        return 0;
    fuzz::ByteOrderGuard guard;
    const int order = fuzz::OrderOf(data[0]);
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (data[0] & 2)
    {
        std::vector<uint8_t> whole(sizeof(MapRecord::MapPropertiesResource));
        MapRecord::Store(MapRecord::Make(0, "Fuzz", "", "", "", 4, 4, 64, 64), order, whole.data());
        std::copy_n(bytes.begin(), std::min(bytes.size(), whole.size() - 32), whole.begin() + 32);
        bytes = std::move(whole);
    }
    ContainerBuilder builder(order);
    builder.Add(MapRecord::kType, 1000, bytes);
    if (bytes.size() > 32)
        builder.Add(FourCharCode("LYRB"), 10000, std::vector<uint8_t>(bytes.begin() + 32, bytes.end()));
    OpenedContainer opened;
    if (!opened.Open(builder, "Maps.orvx"))
        return 0;
    mapManager.ReadMapResources(opened.File(), nullptr);
    for (LayerResourceManager* manager : Managers())
        manager->ReadLayerResources(opened.File(), nullptr);

    double width = 0, height = 0;
    mapManager.GetMapSize(0, &width, &height);
    mapManager.GetMapName(0);
    mapManager.GetMapAuthor(0);
    // Grids up to the layers' own limits are slow to build: only small maps
    // are built, which reach every step of the building all the same.
    const MResource* map = mapManager.GetResourceFromResourceID(1000);
    const auto* record =
        map != nullptr && map->GetResourceLength() >= sizeof(MapRecord::MapPropertiesResource)
            ? reinterpret_cast<const MapRecord::MapPropertiesResource*>(map->GetResourceDataPointer())
            : nullptr;
    if (record != nullptr && record->horizontalNodes <= 24 && record->verticalNodes <= 24)
    {
        BackgroundLayer bottom, middle, top;
        TileLayer tile;
        TypeLayer type;
        ExtraLayer extra;
        GroundUnitLayer groundUnit;
        AirBarrierLayer airBarrier;
        ParticleLayer particle;
        BossLayer boss;
        AmbientSoundLayer ambientSound;
        MapBarrierLayer mapBarrier;
        for (const WorldTables** tables :
             {&groundUnit.tables, &airBarrier.tables, &mapBarrier.tables, &particle.tables})
            *tables = &worldTables;
        // The clock of the world the layers would be in.
        static VideoTimer clock;
        for (const VideoTimer** lent : {&extra.videoTimer, &particle.videoTimer, &ambientSound.videoTimer})
            *lent = &clock;
        mapManager.ExtractMapProperties(0, {&bottom, &middle, &top, &tile, &extra, &groundUnit, &airBarrier, &type,
                                            &particle, &boss, &ambientSound, &mapBarrier});
    }

    mapManager.DeleteResources(1000, 1100);
    for (LayerResourceManager* manager : Managers())
        manager->DeleteResources(manager->Kind().readFirstID, manager->Kind().readLastID);
    return 0;
}
