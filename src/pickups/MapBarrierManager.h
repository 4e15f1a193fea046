// The data manager of the map barrier records ('MBAR' 1000 to 1100, room for 100).
//
// The map barrier step of a scenario load reads every record (checking its
// versioned header and its exact length, converting its byte order by the
// record's field table), resolves the four images, two explosions and three
// sounds of each record whatever its flags say, and applies the validation
// rules. The loaded sprites are kept beside the records (GetMapBarrierImages).
//
// The shell owns the one instance (ScenarioRecords.h); the families reach it
// through the world's table (`WorldRecords`).
#pragma once

#include <array>
#include <cstdint>

#include "MString.h"
#include "MapBarrierPropertiesResource.h"
#include "ResourceManager.h"

class EnemyAircraftManager;
class ExplosionManager;
class MResource;
class MResourceFile;
class ParticleManager;
class SoundCategoryManager;
class SpriteManager;
struct WorldTables;

class MapBarrierManager : public ResourceManager
{
public:
    static constexpr uint32_t kNone = MapBarrierLayout::kNone;
    static constexpr uint32_t kRecordSize = sizeof(MapBarrierPropertiesResource);

    MapBarrierManager();
    ~MapBarrierManager();
    MapBarrierManager(const MapBarrierManager&) = delete;
    MapBarrierManager& operator=(const MapBarrierManager&) = delete;

    // Binds the managers the records refer to and sets up the table.
    bool Initialize();
    // The world's table whose record managers the references resolve through, set before Initialize.
    const WorldTables* tables = nullptr;
    // Reads the scenario's records from the open container.
    bool ReadMapBarrierResources(MResourceFile* file, ResourceManager::ProgressCallback callback);

    // The steps of the reader, by table index.
    bool UpdateMapBarrierResource(uint32_t index);
    bool FlipNecessaryBytes(uint32_t index);
    // True when it changed a field.
    bool ValidateMapBarrierProperties(uint32_t index);
    bool UpdateExternalReferences();

    // Editing operations.
    uint32_t CreateNewDefaultMapBarrier(const MString& description);
    bool DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const;
    bool InitializeFromResource(MResource* resource, uint32_t* newID);
    void TranslateResourceIDs(MResource* resource) const;
    void AddResourceListInfo(uint32_t level, uint32_t mapBarrierID) const;

    // The record at a table index, in host order; null when there is none of the full size.
    MapBarrierPropertiesResource* GetMapBarrierRecord(uint32_t index) const;
    // The loaded sprites of the record at a table index; all null for a bad index.
    const MapBarrierImages* GetMapBarrierImages(uint32_t index) const;

    static void FillDefaultRecord(MapBarrierPropertiesResource* record) { MakeDefaultMapBarrierRecord(record); }
    // The record's bytes as stored in a container of `byteOrder`.
    static void WriteRecord(const MapBarrierPropertiesResource& record, int byteOrder, uint8_t* out);

    SpriteManager* spriteManager = nullptr;
    ExplosionManager* explosionManager = nullptr;
    EnemyAircraftManager* enemyAircraftManager = nullptr;
    ParticleManager* particleManager = nullptr;
    SoundCategoryManager* soundCategoryManager = nullptr;
    int32_t managerInitialized = 0;

private:
    bool ResolveRecord(MapBarrierPropertiesResource* record, MapBarrierImages* images) const;

    std::array<MapBarrierImages, MapBarrierLayout::kCapacity> images{};
};
