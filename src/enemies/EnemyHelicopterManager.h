// The data manager of the enemy helicopter records ('EHEL' 1000 to 1100).
//
// The enemy helicopter step of a scenario load reads every record (checking its
// versioned header and length, converting its byte order by the record's
// field table), resolves the sprite, weapon, explosion, particle and sound
// references of each record whatever its flags say, and applies the
// validation rules. The loaded sprites are kept beside the records
// (GetHelicopterImages), never in the record's words.
//
// The shell owns the one instance (ScenarioRecords.h); the families reach it
// through the world's table (`WorldRecords`).
#pragma once

#include <cstdint>

#include "EnemyFamilyServices.h"
#include "EnemyHelicopterRecord.h"
#include "FamilyRecordManager.h"
#include "MString.h"

class MResource;
class MResourceFile;

class EnemyHelicopterManager
    : public FamilyRecordManager<EnemyHelicopterPropertiesResource, EnemyHelicopterImages,
                                 EnemyHelicopterLayout::kCapacity>,
      public EnemyFamilyServices
{
public:
    static constexpr uint32_t kNone = EnemyHelicopterLayout::kNone;

    EnemyHelicopterManager();
    EnemyHelicopterManager(const EnemyHelicopterManager&) = delete;
    EnemyHelicopterManager& operator=(const EnemyHelicopterManager&) = delete;

    // Binds the five managers the records refer to and sets up the table.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadEnemyHelicopterResources(MResourceFile* file, ResourceManager::ProgressCallback callback);

    // The steps of the reader, by table index.
    bool UpdateEnemyHelicopterResource(uint32_t index);
    // Converts the record's own fields by the current byte order (the reader does
    // this itself through the field table; kept for records copied in by hand).
    bool FlipNecessaryBytes(uint32_t index);
    bool UpdateExternalReferences();
    bool ValidateEnemyHelicopterProperties(uint32_t index);

    // Editing operations.
    uint32_t CreateNewDefaultEnemyHelicopter(const MString& description);
    bool DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const;
    bool InitializeFromResource(MResource* resource, uint32_t* newID);
    // Renumbers the references of a record being merged into another file.
    void TranslateResourceIDs(MResource* resource) const;
    // Lists in the level's resource list what the record with that ID needs.
    void AddResourceListInfo(uint32_t level, uint32_t resourceID) const;

    // Status checks: the number of records that pass through `count`; true
    // when all pass.
    bool StatusHelicopterHaveNormalImages(uint32_t* count) const;
    bool StatusHelicopterHavePrimaryWeapons(uint32_t* count) const;
    bool StatusHelicopterHaveImpactExplosions(uint32_t* count) const;
    bool StatusHelicopterHaveDeathExplosions(uint32_t* count) const;
    bool StatusHelicopterHaveManufacturers(uint32_t* count) const;
    bool StatusHelicopterHaveCollisionDamages(uint32_t* count) const;
    bool StatusHelicopterHaveCollisionCircles(uint32_t* count) const;
    bool StatusHelicopterHaveDestructionScore(uint32_t* count) const;
    bool StatusHelicopterHaveAwarenessDistance(uint32_t* count) const;

    // The record at a table index, in host order; null when there is none of the full size.
    EnemyHelicopterPropertiesResource* GetHelicopterRecord(uint32_t index) const { return RecordAt(index); }
    // The loaded sprites of the record at a table index; all null for a bad index.
    const EnemyHelicopterImages* GetHelicopterImages(uint32_t index) const { return ImagesAt(index); }

    // The record CreateNewDefaultEnemyHelicopter makes, in host order.
    static void FillDefaultRecord(EnemyHelicopterPropertiesResource* record) { MakeDefaultEnemyHelicopterRecord(record); }
    // The record's bytes as stored in a container of `byteOrder`.
    static void WriteRecord(const EnemyHelicopterPropertiesResource& record, int byteOrder, uint8_t* out);

private:
    bool ResolveRecord(EnemyHelicopterPropertiesResource* record, EnemyHelicopterImages* images) const;
};
