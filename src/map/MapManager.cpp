#include "MapManager.h"

#include <cstddef>
#include <cstring>

#include "AirBarrierLayerManager.h"
#include "AmbientSoundLayerManager.h"
#include "BackgroundLayerManager.h"
#include "BossLayerManager.h"
#include "ExtraLayerManager.h"
#include "GroundUnitLayerManager.h"
#include "Logger.h"
#include "MResource.h"
#include "MapBarrierLayerManager.h"
#include "ParticleLayerManager.h"
#include "PlacementLayer.h"
#include "PropertiesReading.h"
#include "TerrainLayerRecord.h"
#include "TileLayer.h"
#include "TileLayerManager.h"
#include "TypeLayer.h"
#include "TypeLayerManager.h"
#include "WorldTables.h"

MapManager::MapManager() = default;

MapManager::~MapManager()
{
    managerInitialized = 0;
}

bool MapManager::Initialize()
{
    TRACE_FUNCTION();
    if (!RefuseSecondSetUp(managerInitialized, "MapManager") ||
        !SetUpTable(MapRecord::kType, MapRecord::kFirstMapID, MapRecord::kMaximumMaps, "maps"))
    {
        TRACE_FAILURE();
        return false;
    }
    // The layer managers are the table's; binding works before the managers
    // themselves are initialized.
    const auto bind = [this]<class Manager>(Manager* BoundManagers::*slot, Manager* WorldRecords::*entry) {
        return (managers.*slot = WorldTables::Records(tables, entry)) != nullptr;
    };
    const struct
    {
        bool bound;
        const char* word;
    } bindings[] = {
        {bind(&BoundManagers::background, &WorldRecords::backgroundLayers), "background"},
        {bind(&BoundManagers::tile, &WorldRecords::tileLayers), "tile"},
        {bind(&BoundManagers::extra, &WorldRecords::extraLayers), "extra"},
        {bind(&BoundManagers::groundUnit, &WorldRecords::groundUnitLayers), "ground unit"},
        {bind(&BoundManagers::airBarrier, &WorldRecords::airBarrierLayers), "air barrier"},
        {bind(&BoundManagers::type, &WorldRecords::typeLayers), "type"},
        {bind(&BoundManagers::particle, &WorldRecords::particleLayers), "particle"},
        {bind(&BoundManagers::boss, &WorldRecords::bossLayers), "boss"},
        {bind(&BoundManagers::ambientSound, &WorldRecords::ambientSoundLayers), "ambient sound"},
        {bind(&BoundManagers::mapBarrier, &WorldRecords::mapBarrierLayers), "map barrier"},
    };
    for (const auto& binding : bindings)
        if (!binding.bound)
        {
            LOG_FORMAT("Could not set up %s layer manager singleton pointer.", binding.word);
            TRACE_FAILURE();
            return false;
        }
    managerInitialized = 1;
    return true;
}

bool MapManager::ReadMapResources(MResourceFile* file, ProgressCallback callback)
{
    TRACE_FUNCTION();
    // Every record is exactly its size; the reader converts its fields.
    return ReadManagedResources(
        managerInitialized != 0, file,
        ManagerReadingRules(MapRecord::kFirstMapID, MapRecord::kLastMapID, sizeof(MapRecord::MapPropertiesResource),
                            MapRecord::kOwnFields, false,
                            {"MapManager object is not initialized.",
                             "Could not load map resources from the resource file.",
                             "There were problems finding all the external references."}),
        ManagerReadingHooks<&MapManager::UpdateMapResource, &MapManager::FlipNecessaryBytes,
                            &MapManager::UpdateExternalReferences, nullptr>(this),
        callback);
}

bool MapManager::CheckRecordIndex(uint32_t index) const
{
    return CheckedRecordData(index, "map", 0) != nullptr;
}

bool MapManager::FlipNecessaryBytes(uint32_t index)
{
    // The field table has converted the record's numbers already; the texts
    // are bytes and stay as they are.
    return CheckRecordIndex(index);
}

bool MapManager::UpdateMapResource(uint32_t index)
{
    // No older layout is known: an older record stays as it is.
    return CheckRecordIndex(index);
}

MapRecord::MapPropertiesResource* MapManager::MapRecordOf(int32_t mapIndex, const char* missingMessage) const
{
    const uint32_t id = ComputeMapLayerResourceID(mapIndex);
    if (!ResourceExists(id))
    {
        LOG_FORMAT(missingMessage, static_cast<int>(mapIndex));
        return nullptr;
    }
    const MResource* resource = GetResourceFromResourceID(id);
    if (resource == nullptr)
    {
        LOG_FORMAT("Unexpectedly found resource for map resource ID %d was NULL.", static_cast<int>(id));
        return nullptr;
    }
    // Records of another length were refused while reading; one older record
    // of another length is not read as a map.
    if (resource->GetResourceDataPointer() == nullptr ||
        resource->GetResourceLength() < sizeof(MapRecord::MapPropertiesResource))
    {
        LOG_FORMAT("Unexpectedly found resource data for map resource ID %d was NULL.", static_cast<int>(id));
        return nullptr;
    }
    return reinterpret_cast<MapRecord::MapPropertiesResource*>(resource->GetResourceDataPointer());
}

bool MapManager::ExtractMapProperties(int32_t mapIndex, const MapLayers& layers)
{
    TRACE_FUNCTION();
    MapRecord::MapPropertiesResource* record =
        MapRecordOf(mapIndex, "The background map with layer index %d does not exist.");
    if (record == nullptr)
    {
        TRACE_FAILURE();
        return false;
    }
    CreateRequiredLayers(record, mapIndex, layers);
    return true;
}

namespace {

// One layer of the table of CreateRequiredLayers: whether it is stored, how
// it is loaded, how an empty one is made and how it is stored.
struct LayerSteps
{
    const char* capitalWord;
    const char* word;
    bool exists;
    bool (*load)(const MapManager::BoundManagers&, const MapLayers&, uint32_t);
    bool (*create)(const MapLayers&, const MapRecord::MapPropertiesResource&);
    bool (*store)(const MapManager::BoundManagers&, const MapLayers&, uint32_t);
};

} // namespace

bool MapManager::CreateRequiredLayers(MapRecord::MapPropertiesResource* record, int32_t mapIndex,
                                      const MapLayers& layers)
{
    TRACE_FUNCTION();
    if (record == nullptr || managerInitialized == 0)
    {
        LOG_MESSAGE("MapManager object is not initialized.");
        TRACE_FAILURE();
        return false;
    }
    using R = MapRecord::MapPropertiesResource;
    using B = BoundManagers;
    const B& b = managers;
    const uint32_t n = static_cast<uint32_t>(mapIndex);
    // The grids nest: the middle mesh has twice, the top one four times the
    // bottom's density; tiles and types are 64-unit cells over the same map.
    const LayerSteps steps[] = {
        {"Bottom", "bottom", b.background->BackgroundLayerExists(BackgroundLayer::kBottomLayer, n),
         [](const B& b, const MapLayers& l, uint32_t m) { return b.background->InitializeBackgroundLayer(l.bottom, BackgroundLayer::kBottomLayer, m); },
         [](const MapLayers& l, const R& r) { return l.bottom->InitializeLayer(r.horizontalNodes, r.verticalNodes, r.triangleWidth, r.triangleHeight, BackgroundLayerManager::kSpriteBase); },
         [](const B& b, const MapLayers& l, uint32_t m) { return b.background->StoreBackgroundLayer(l.bottom, BackgroundLayer::kBottomLayer, m); }},
        {"Middle", "middle", b.background->BackgroundLayerExists(BackgroundLayer::kMiddleLayer, n),
         [](const B& b, const MapLayers& l, uint32_t m) { return b.background->InitializeBackgroundLayer(l.middle, BackgroundLayer::kMiddleLayer, m); },
         [](const MapLayers& l, const R& r) { return l.middle->InitializeLayer(2 * r.horizontalNodes - 2, 2 * r.verticalNodes - 1, r.triangleWidth >> 1, r.triangleHeight >> 1, BackgroundLayerManager::kSpriteBase); },
         [](const B& b, const MapLayers& l, uint32_t m) { return b.background->StoreBackgroundLayer(l.middle, BackgroundLayer::kMiddleLayer, m); }},
        {"Top", "top", b.background->BackgroundLayerExists(BackgroundLayer::kTopLayer, n),
         [](const B& b, const MapLayers& l, uint32_t m) { return b.background->InitializeBackgroundLayer(l.top, BackgroundLayer::kTopLayer, m); },
         [](const MapLayers& l, const R& r) { return l.top->InitializeLayer(4 * r.horizontalNodes - 5, 4 * r.verticalNodes - 3, r.triangleWidth >> 2, r.triangleHeight >> 2, BackgroundLayerManager::kSpriteBase); },
         [](const B& b, const MapLayers& l, uint32_t m) { return b.background->StoreBackgroundLayer(l.top, BackgroundLayer::kTopLayer, m); }},
        {"Tile", "tile", b.tile->TileLayerExists(n),
         [](const B& b, const MapLayers& l, uint32_t m) { return b.tile->InitializeTileLayer(l.tile, m); },
         [](const MapLayers& l, const R& r) { return l.tile->InitializeLayer(4 * r.horizontalNodes - 6, 4 * r.verticalNodes - 4, 64, 64, TileLayerManager::kSpriteBase); },
         [](const B& b, const MapLayers& l, uint32_t m) { return b.tile->StoreTileLayer(l.tile, m); }},
        {"Extra", "extra", b.extra->ExtraLayerExists(n),
         [](const B& b, const MapLayers& l, uint32_t m) { return b.extra->InitializeExtraLayer(l.extra, m); },
         [](const MapLayers& l, const R&) { return l.extra->InitializeLayer(); },
         [](const B& b, const MapLayers& l, uint32_t m) { return b.extra->StoreExtraLayer(l.extra, m); }},
        {"Ground unit", "ground unit", b.groundUnit->GroundUnitLayerExists(n),
         [](const B& b, const MapLayers& l, uint32_t m) { return b.groundUnit->InitializeGroundUnitLayer(l.groundUnit, m); },
         [](const MapLayers& l, const R&) { return l.groundUnit->InitializeLayer(); },
         [](const B& b, const MapLayers& l, uint32_t m) { return b.groundUnit->StoreGroundUnitLayer(l.groundUnit, m); }},
        {"Air barrier", "air barrier", b.airBarrier->AirBarrierLayerExists(n),
         [](const B& b, const MapLayers& l, uint32_t m) { return b.airBarrier->InitializeAirBarrierLayer(l.airBarrier, m); },
         [](const MapLayers& l, const R&) { return l.airBarrier->InitializeLayer(); },
         [](const B& b, const MapLayers& l, uint32_t m) { return b.airBarrier->StoreAirBarrierLayer(l.airBarrier, m); }},
        {"Type", "type", b.type->TypeLayerExists(n),
         [](const B& b, const MapLayers& l, uint32_t m) { return b.type->InitializeTypeLayer(l.type, m); },
         [](const MapLayers& l, const R& r) { return l.type->InitializeLayer(4 * r.horizontalNodes - 6, 4 * r.verticalNodes - 4, 64, 64); },
         [](const B& b, const MapLayers& l, uint32_t m) { return b.type->StoreTypeLayer(l.type, m); }},
        {"Particle", "particle", b.particle->ParticleLayerExists(n),
         [](const B& b, const MapLayers& l, uint32_t m) { return b.particle->InitializeParticleLayer(l.particle, m); },
         [](const MapLayers& l, const R&) { return l.particle->InitializeLayer(); },
         [](const B& b, const MapLayers& l, uint32_t m) { return b.particle->StoreParticleLayer(l.particle, m); }},
        {"Boss", "boss", b.boss->BossLayerExists(n),
         [](const B& b, const MapLayers& l, uint32_t m) { return b.boss->InitializeBossLayer(l.boss, m); },
         [](const MapLayers& l, const R&) { return l.boss->InitializeLayer(); },
         [](const B& b, const MapLayers& l, uint32_t m) { return b.boss->StoreBossLayer(l.boss, m); }},
        {"Ambient sound", "ambient sound", b.ambientSound->AmbientSoundLayerExists(n),
         [](const B& b, const MapLayers& l, uint32_t m) { return b.ambientSound->InitializeAmbientSoundLayer(l.ambientSound, m); },
         [](const MapLayers& l, const R&) { return l.ambientSound->InitializeLayer(); },
         [](const B& b, const MapLayers& l, uint32_t m) { return b.ambientSound->StoreAmbientSoundLayer(l.ambientSound, m); }},
        {"Map barrier", "map barrier", b.mapBarrier->MapBarrierLayerExists(n),
         [](const B& b, const MapLayers& l, uint32_t m) { return b.mapBarrier->InitializeMapBarrierLayer(l.mapBarrier, m); },
         [](const MapLayers& l, const R&) { return l.mapBarrier->InitializeLayer(); },
         [](const B& b, const MapLayers& l, uint32_t m) { return b.mapBarrier->StoreMapBarrierLayer(l.mapBarrier, m); }},
    };
    bool allBuilt = true;
    for (const LayerSteps& step : steps)
    {
        if (step.exists)
        {
            LOG_FORMAT("%s layer already exists.", step.capitalWord);
            if (step.load(b, layers, n))
                LOG_FORMAT("%s layer successfully initialized.", step.capitalWord);
            else
            {
                LOG_FORMAT("%s layer could not be successfully initialized.", step.capitalWord);
                allBuilt = false;
            }
            continue;
        }
        LOG_FORMAT("Trying to create new %s layer.", step.word);
        if (!step.create(layers, *record))
        {
            LOG_FORMAT("%s layer could not be created properly.", step.capitalWord);
            allBuilt = false;
            continue;
        }
        LOG_FORMAT("%s layer created, now trying to store in layer manager.", step.capitalWord);
        // A failed store is the manager's to log: the layer still serves
        // this level, and the next level on the map makes it again.
        step.store(b, layers, n);
    }
    MapRecord::SetLayerIDs(record, n);
    if (!allBuilt)
    {
        LOG_MESSAGE("An error occurred creating the required layers.");
        TRACE_FAILURE();
    }
    return allBuilt;
}

bool MapManager::GetMapSize(int32_t mapIndex, double* width, double* height) const
{
    const MapRecord::MapPropertiesResource* record =
        MapRecordOf(mapIndex, "The background map with layer index %d does not exist.");
    if (record == nullptr || managers.background == nullptr)
        return false;
    const uint32_t bottomID = record->layerIDs[MapRecord::kBottomLayer];
    const MResource* bottom = managers.background->GetResourceFromResourceID(bottomID);
    TerrainLayerRecord::GridHeader header;
    bool swap = false;
    if (bottom == nullptr || bottom->GetResourceDataPointer() == nullptr)
    {
        LOG_FORMAT("Could not get background layer resource ID %d was NULL.", static_cast<int>(bottomID));
        return false;
    }
    // The layer's own order decides, as when the layer is set up from it: a
    // layer made at a level start is in the host's order, whatever order the
    // scenario file had.
    if (!TerrainLayerRecord::ReadGridHeader(bottom->GetResourceDataPointer(), bottom->GetResourceLength(),
                                            TerrainLayerRecord::kBackgroundFormat, header, swap))
        return false;
    if (width != nullptr)
        *width = (double(header.columns) - 1.5) * double(header.cellWidth);
    if (height != nullptr)
        *height = (double(header.rows) - 1.0) * double(header.cellHeight);
    return true;
}

MString MapManager::MapText(int32_t mapIndex, size_t offset) const
{
    const MapRecord::MapPropertiesResource* record =
        MapRecordOf(mapIndex, "The background map with layer index %d does not exist.");
    if (record == nullptr)
        return MString();
    // The stored text may lack its ending zero: at most 255 characters count.
    char text[MapRecord::kTextSize] = {};
    std::memcpy(text, reinterpret_cast<const char*>(record) + offset, MapRecord::kTextSize - 1);
    MString result;
    result.Add(text);
    LOG_FORMAT("Map %d text: %s", static_cast<int>(mapIndex), result.Data());
    return result;
}

MString MapManager::GetMapName(int32_t mapIndex) const
{
    return MapText(mapIndex, offsetof(MapRecord::MapPropertiesResource, name));
}

MString MapManager::GetMapDescription(int32_t mapIndex) const
{
    return MapText(mapIndex, offsetof(MapRecord::MapPropertiesResource, description));
}

MString MapManager::GetMapLocation(int32_t mapIndex) const
{
    return MapText(mapIndex, offsetof(MapRecord::MapPropertiesResource, location));
}

MString MapManager::GetMapAuthor(int32_t mapIndex) const
{
    return MapText(mapIndex, offsetof(MapRecord::MapPropertiesResource, author));
}

bool MapManager::BackgroundMapExists(int32_t mapIndex) const
{
    return ResourceExists(ComputeMapLayerResourceID(mapIndex));
}

bool MapManager::StatusBackgroundMapsExist(uint32_t* count) const
{
    const uint32_t stored = ResourceCount();
    if (count != nullptr)
        *count = stored;
    return stored != 0;
}

bool MapManager::GetLayerIndexFromResourceID(uint32_t resourceID, int32_t* mapIndex) const
{
    if (mapIndex == nullptr || !ResourceExists(resourceID))
        return false;
    *mapIndex = static_cast<int32_t>(resourceID - MapRecord::kFirstMapID);
    return true;
}

bool MapManager::DeleteMapResource(int32_t mapIndex)
{
    TRACE_FUNCTION();
    const uint32_t n = static_cast<uint32_t>(mapIndex);
    const BoundManagers& m = managers;
    ResourceManager* const holders[MapRecord::kLayerKinds] = {m.background, m.background, m.background, m.tile,
                                                              m.extra,      m.groundUnit, m.airBarrier, m.type,
                                                              m.particle,   m.boss,       m.ambientSound, m.mapBarrier};
    for (uint32_t kind = 0; kind < MapRecord::kLayerKinds; kind++)
        if (holders[kind] != nullptr)
            holders[kind]->DeleteResource(MapRecord::LayerResourceID(static_cast<MapRecord::LayerKind>(kind), n), true);
    return DeleteResource(ComputeMapLayerResourceID(mapIndex), true);
}
