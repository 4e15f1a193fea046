// The data manager of a scenario's maps ('BMAP' records 1000 to 1099) and the
// one place that knows how a map's twelve layers belong together: at the
// start of a level it sets up the twelve layer objects from the map's stored
// layers, creating (and storing) an empty layer for every kind the scenario
// lacks, at a size derived from the map's bottom grid.
//
// The shell owns the one instance and the layer managers (ScenarioRecords.h);
// the game control, the level build and the briefing reach them through the
// world's table (`WorldRecords::maps` and the layers' entries).
#pragma once

#include <cstdint>

#include "MString.h"
#include "MapRecord.h"
#include "ResourceManager.h"

class AirBarrierLayer;
class AirBarrierLayerManager;
class AmbientSoundLayer;
class AmbientSoundLayerManager;
class BackgroundLayer;
class BackgroundLayerManager;
class BossLayer;
class BossLayerManager;
class ExtraLayer;
class ExtraLayerManager;
class GroundUnitLayer;
class GroundUnitLayerManager;
class MapBarrierLayer;
class MapBarrierLayerManager;
class ParticleLayer;
class ParticleLayerManager;
class TileLayer;
class TileLayerManager;
class TypeLayer;
class TypeLayerManager;
struct WorldTables;

// The twelve layer objects of a map, in the order they are built.
struct MapLayers
{
    BackgroundLayer* bottom;
    BackgroundLayer* middle;
    BackgroundLayer* top;
    TileLayer* tile;
    ExtraLayer* extra;
    GroundUnitLayer* groundUnit;
    AirBarrierLayer* airBarrier;
    TypeLayer* type;
    ParticleLayer* particle;
    BossLayer* boss;
    AmbientSoundLayer* ambientSound;
    MapBarrierLayer* mapBarrier;
};

class MapManager : public ResourceManager
{
public:
    MapManager();
    ~MapManager();
    MapManager(const MapManager&) = delete;
    MapManager& operator=(const MapManager&) = delete;

    static uint32_t ComputeMapLayerResourceID(int32_t mapIndex) { return MapRecord::kFirstMapID + uint32_t(mapIndex); }

    bool Initialize();
    bool ReadMapResources(MResourceFile* file, ProgressCallback callback);
    bool FlipNecessaryBytes(uint32_t index);
    bool UpdateMapResource(uint32_t index);
    bool UpdateExternalReferences() { return true; }

    // Builds the level's twelve layers from map N; false only when the map
    // is missing (each layer's own initialized flag tells the rest).
    bool ExtractMapProperties(int32_t mapIndex, const MapLayers& layers);
    // Loads or creates each of the twelve layers and writes their IDs into
    // the record; false when any of them could not be set up.
    bool CreateRequiredLayers(MapRecord::MapPropertiesResource* record, int32_t mapIndex, const MapLayers& layers);

    // The extent of map N in world units, from its stored bottom layer.
    bool GetMapSize(int32_t mapIndex, double* width, double* height) const;
    MString GetMapName(int32_t mapIndex) const;
    MString GetMapDescription(int32_t mapIndex) const;
    MString GetMapLocation(int32_t mapIndex) const;
    MString GetMapAuthor(int32_t mapIndex) const;
    bool BackgroundMapExists(int32_t mapIndex) const;
    bool StatusBackgroundMapsExist(uint32_t* count) const;
    bool GetLayerIndexFromResourceID(uint32_t resourceID, int32_t* mapIndex) const;
    // Deletes map N's stored layers and its record; whether the record existed.
    bool DeleteMapResource(int32_t mapIndex);

    // Editing operations (nothing in the game calls them). InitializeFromResource
    // is the shared one of ResourceManager (IDs from 1000; the layer ID words
    // are left as they are).
    //
    // Makes a new map record under the first free index (through `mapIndex`)
    // and creates and stores its missing layers in `layers`; the four texts
    // are cut to 255 characters in place.
    bool StoreMapProperties(int32_t* mapIndex, MString& name, MString& description, MString& location,
                            MString& author, uint32_t horizontalNodes, uint32_t verticalNodes,
                            uint32_t triangleWidth, uint32_t triangleHeight, const MapLayers& layers);
    // Replaces the four texts of map N (and its description by the name).
    bool StoreMapTextProperties(int32_t mapIndex, MString& name, MString& description, MString& location,
                                MString& author);
    bool DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const;
    // Renumbers the twelve layer IDs of a record being merged into another file.
    void TranslateResourceIDs(MResource* resource) const;
    // Lists what the map needs for a level: its layers' resources and its picture.
    void AddResourceListInfo(uint32_t level, uint32_t mapID);

    // The ten layer managers, bound by Initialize.
    struct BoundManagers
    {
        BackgroundLayerManager* background = nullptr;
        TileLayerManager* tile = nullptr;
        ExtraLayerManager* extra = nullptr;
        GroundUnitLayerManager* groundUnit = nullptr;
        AirBarrierLayerManager* airBarrier = nullptr;
        TypeLayerManager* type = nullptr;
        ParticleLayerManager* particle = nullptr;
        BossLayerManager* boss = nullptr;
        AmbientSoundLayerManager* ambientSound = nullptr;
        MapBarrierLayerManager* mapBarrier = nullptr;
    };

    int32_t managerInitialized = 0;
    // The world's table the ten layer managers are found through, lent
    // before Initialize; without one the manager cannot be made ready.
    const WorldTables* tables = nullptr;

private:
    // Map N's record in host order, or null (logged).
    MapRecord::MapPropertiesResource* MapRecordOf(int32_t mapIndex, const char* missingMessage) const;
    MString MapText(int32_t mapIndex, size_t offset) const;
    bool CheckRecordIndex(uint32_t index) const;

    BoundManagers managers;
};
