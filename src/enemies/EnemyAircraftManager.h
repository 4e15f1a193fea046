// The data manager of the enemy aircraft records ('EAIR' 1000 to 1250).
//
// The enemy aircraft step of a scenario load reads every record (checking its
// versioned header and length, converting its byte order by the record's
// field table), resolves the sprite, weapon, explosion, particle and sound
// references of each record whatever its flags say, and applies the
// validation rules. The loaded sprites are kept beside the records
// (GetAircraftImages), never in the record's words.
//
// The shell owns the one instance (ScenarioRecords.h); the families reach it
// through the world's table (`WorldRecords`).
#pragma once

#include <cstdint>

#include "EnemyFamilyServices.h"
#include "EnemyAircraftRecord.h"
#include "FamilyRecordManager.h"
#include "MString.h"

class MResource;
class MResourceFile;

class EnemyAircraftManager
    : public FamilyRecordManager<EnemyAircraftPropertiesResource, EnemyAircraftImages, EnemyAircraftLayout::kCapacity>,
      public EnemyFamilyServices
{
public:
    static constexpr uint32_t kNone = EnemyAircraftLayout::kNone;

    EnemyAircraftManager();
    EnemyAircraftManager(const EnemyAircraftManager&) = delete;
    EnemyAircraftManager& operator=(const EnemyAircraftManager&) = delete;

    // Binds the five managers the records refer to and sets up the table.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadEnemyAircraftResources(MResourceFile* file, ResourceManager::ProgressCallback callback);

    // The steps of the reader, by table index.
    bool UpdateEnemyAircraftResource(uint32_t index);
    // Converts the record's own fields by the current byte order (the reader does
    // this itself through the field table; kept for records copied in by hand).
    bool FlipNecessaryBytes(uint32_t index);
    bool UpdateExternalReferences();
    bool ValidateEnemyAircraftProperties(uint32_t index);

    // Editing operations.
    uint32_t CreateNewDefaultEnemyAircraft(const MString& description);
    bool DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const;
    bool InitializeFromResource(MResource* resource, uint32_t* newID);
    // Renumbers the references of a record being merged into another file.
    void TranslateResourceIDs(MResource* resource) const;
    // Lists in the level's resource list what the record with that ID needs.
    void AddResourceListInfo(uint32_t level, uint32_t resourceID) const;

    // Status checks: the number of records that pass through `count`; true
    // when all pass.
    bool StatusAircraftHaveNormalImages(uint32_t* count) const;
    bool StatusAircraftHavePrimaryWeapons(uint32_t* count) const;
    bool StatusAircraftHaveImpactExplosions(uint32_t* count) const;
    bool StatusAircraftHaveDeathExplosions(uint32_t* count) const;
    bool StatusAircraftHaveManufacturers(uint32_t* count) const;
    bool StatusAircraftHaveCollisionDamages(uint32_t* count) const;
    bool StatusAircraftHaveCollisionCircles(uint32_t* count) const;
    bool StatusAircraftHaveDestructionScore(uint32_t* count) const;
    bool StatusAircraftHaveAwarenessDistance(uint32_t* count) const;

    // The record at a table index, in host order; null when there is none of the full size.
    EnemyAircraftPropertiesResource* GetAircraftRecord(uint32_t index) const { return RecordAt(index); }
    // The loaded sprites of the record at a table index; all null for a bad index.
    const EnemyAircraftImages* GetAircraftImages(uint32_t index) const { return ImagesAt(index); }

    // The record CreateNewDefaultEnemyAircraft makes, in host order.
    static void FillDefaultRecord(EnemyAircraftPropertiesResource* record) { MakeDefaultEnemyAircraftRecord(record); }
    // The record's bytes as stored in a container of `byteOrder`.
    static void WriteRecord(const EnemyAircraftPropertiesResource& record, int byteOrder, uint8_t* out);

private:
    bool ResolveRecord(EnemyAircraftPropertiesResource* record, EnemyAircraftImages* images) const;
};
