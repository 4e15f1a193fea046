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

using Bound = MapManager::BoundManagers;
using Map = MapRecord::MapPropertiesResource;

// One layer of the table of CreateRequiredLayers: whether it is stored, how
// it is loaded, how an empty one is made and how it is stored.
struct LayerSteps
{
    const char* capitalWord;
    const char* word;
    bool exists;
    bool (*load)(const Bound&, const MapLayers&, uint32_t);
    bool (*create)(const MapLayers&, const Map&);
    bool (*store)(const Bound&, const MapLayers&, uint32_t);
};

// Loads or stores map m's layer `Layer` through the bound manager `Manager`'s
// member `Step` (its own name, as the trace shows it).
template <auto Manager, auto Layer, auto Step>
bool MapLayerStep(const Bound& b, const MapLayers& l, uint32_t m)
{
    return ((b.*Manager)->*Step)(l.*Layer, m);
}

// The same for the background mesh `Layer` of layer type `Type`.
template <auto Layer, uint32_t Type, auto Step>
bool MeshStep(const Bound& b, const MapLayers& l, uint32_t m)
{
    return (b.background->*Step)(l.*Layer, Type, m);
}

// Makes the mesh `Layer` `Density` times as dense as the map's bottom mesh
// (1, 2 or 4): the nodes nest, each denser mesh losing `lessAcross` and
// `lessDown` of them at its edges.
template <auto Layer, uint32_t Density, uint32_t LessAcross, uint32_t LessDown>
bool MakeMesh(const MapLayers& l, const Map& r)
{
    return (l.*Layer)->InitializeLayer(Density * r.horizontalNodes - LessAcross, Density * r.verticalNodes - LessDown,
                                       r.triangleWidth / Density, r.triangleHeight / Density,
                                       BackgroundLayerManager::kSpriteBase);
}

// Makes an empty placement layer `Layer`.
template <auto Layer>
bool MakeEmpty(const MapLayers& l, const Map&)
{
    return (l.*Layer)->InitializeLayer();
}

// The steps of the layer `Layer` held by the bound manager `Manager`, in the
// words of its kind, loaded with `Load`, stored with `Store` and made by
// `Make` (an empty placement layer when not given).
template <auto Manager, auto Layer, auto Load, auto Store, auto Make = MakeEmpty<Layer>>
LayerSteps MapLayerSteps(const Bound& b, uint32_t n)
{
    const auto* manager = b.*Manager;
    return {manager->Kind().capitalWord, manager->Kind().word,      manager->MapLayerExists(n),
            MapLayerStep<Manager, Layer, Load>, Make, MapLayerStep<Manager, Layer, Store>};
}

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
    using L = MapLayers;
    using BL = BackgroundLayer;
    using BM = BackgroundLayerManager;
    const Bound& b = managers;
    const uint32_t n = static_cast<uint32_t>(mapIndex);
    // The grids nest: the middle mesh has twice, the top one four times the
    // bottom's density; tiles and types are 64-unit cells over the same map.
    // Whether each layer is stored is asked first, all in this order.
    const LayerSteps steps[] = {
        {"Bottom", "bottom", b.background->BackgroundLayerExists(BL::kBottomLayer, n),
         MeshStep<&L::bottom, BL::kBottomLayer, &BM::InitializeBackgroundLayer>, MakeMesh<&L::bottom, 1, 0, 0>,
         MeshStep<&L::bottom, BL::kBottomLayer, &BM::StoreBackgroundLayer>},
        {"Middle", "middle", b.background->BackgroundLayerExists(BL::kMiddleLayer, n),
         MeshStep<&L::middle, BL::kMiddleLayer, &BM::InitializeBackgroundLayer>, MakeMesh<&L::middle, 2, 2, 1>,
         MeshStep<&L::middle, BL::kMiddleLayer, &BM::StoreBackgroundLayer>},
        {"Top", "top", b.background->BackgroundLayerExists(BL::kTopLayer, n),
         MeshStep<&L::top, BL::kTopLayer, &BM::InitializeBackgroundLayer>, MakeMesh<&L::top, 4, 5, 3>,
         MeshStep<&L::top, BL::kTopLayer, &BM::StoreBackgroundLayer>},
        MapLayerSteps<&Bound::tile, &L::tile, &TileLayerManager::InitializeTileLayer, &TileLayerManager::StoreTileLayer,
                      [](const L& l, const Map& r) {
                          return l.tile->InitializeLayer(4 * r.horizontalNodes - 6, 4 * r.verticalNodes - 4, 64, 64,
                                                         TileLayerManager::kSpriteBase);
                      }>(b, n),
        MapLayerSteps<&Bound::extra, &L::extra, &ExtraLayerManager::InitializeExtraLayer,
                      &ExtraLayerManager::StoreExtraLayer>(b, n),
        MapLayerSteps<&Bound::groundUnit, &L::groundUnit, &GroundUnitLayerManager::InitializeGroundUnitLayer,
                      &GroundUnitLayerManager::StoreGroundUnitLayer>(b, n),
        MapLayerSteps<&Bound::airBarrier, &L::airBarrier, &AirBarrierLayerManager::InitializeAirBarrierLayer,
                      &AirBarrierLayerManager::StoreAirBarrierLayer>(b, n),
        MapLayerSteps<&Bound::type, &L::type, &TypeLayerManager::InitializeTypeLayer, &TypeLayerManager::StoreTypeLayer,
                      [](const L& l, const Map& r) {
                          return l.type->InitializeLayer(4 * r.horizontalNodes - 6, 4 * r.verticalNodes - 4, 64, 64);
                      }>(b, n),
        MapLayerSteps<&Bound::particle, &L::particle, &ParticleLayerManager::InitializeParticleLayer,
                      &ParticleLayerManager::StoreParticleLayer>(b, n),
        MapLayerSteps<&Bound::boss, &L::boss, &BossLayerManager::InitializeBossLayer, &BossLayerManager::StoreBossLayer>(b, n),
        MapLayerSteps<&Bound::ambientSound, &L::ambientSound, &AmbientSoundLayerManager::InitializeAmbientSoundLayer,
                      &AmbientSoundLayerManager::StoreAmbientSoundLayer>(b, n),
        MapLayerSteps<&Bound::mapBarrier, &L::mapBarrier, &MapBarrierLayerManager::InitializeMapBarrierLayer,
                      &MapBarrierLayerManager::StoreMapBarrierLayer>(b, n),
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
