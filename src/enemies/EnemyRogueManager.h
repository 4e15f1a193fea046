// The data manager of the rogue records ('EROG' 1000 to 1100).
//
// The rogue step of a scenario load reads every record (checking its
// versioned header and length, converting its byte order by the record's
// field table), resolves the sprite, weapon, explosion, particle and sound
// references of each record whatever its flags say, and applies the
// validation rules. The loaded sprites are kept beside the records
// (GetRogueImages), never in the record's words.
//
// The shell owns the one instance (ScenarioRecords.h); the families reach it
// through the world's table (`WorldRecords`).
#pragma once

#include <cstdint>

#include "EnemyFamilyServices.h"
#include "EnemyRogueRecord.h"
#include "FamilyRecordManager.h"
#include "MString.h"

class MResource;
class MResourceFile;

class EnemyRogueManager
    : public FamilyRecordManager<EnemyRoguePropertiesResource, EnemyRogueImages, EnemyRogueLayout::kCapacity>,
      public EnemyFamilyServices
{
public:
    static constexpr uint32_t kNone = EnemyRogueLayout::kNone;

    EnemyRogueManager();
    EnemyRogueManager(const EnemyRogueManager&) = delete;
    EnemyRogueManager& operator=(const EnemyRogueManager&) = delete;

    // Binds the five managers the records refer to and sets up the table.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadEnemyRogueResources(MResourceFile* file, ResourceManager::ProgressCallback callback);

    // The steps of the reader, by table index.
    bool UpdateEnemyRogueResource(uint32_t index);
    bool FlipNecessaryBytes(uint32_t index);
    bool UpdateExternalReferences();
    bool ValidateEnemyRogueProperties(uint32_t index);

    // Editing operations.
    uint32_t CreateNewDefaultEnemyRogue(const MString& description);
    bool DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const;
    bool InitializeFromResource(MResource* resource, uint32_t* newID);
    void TranslateResourceIDs(MResource* resource) const;
    void AddResourceListInfo(uint32_t level, uint32_t resourceID) const;

    // Status checks: the number of records that pass through `count`; true
    // when all pass.
    bool StatusRoguesHaveNormalImages(uint32_t* count) const;
    bool StatusRoguesHavePrimaryWeapons(uint32_t* count) const;
    bool StatusRoguesHaveImpactExplosions(uint32_t* count) const;
    bool StatusRoguesHaveDeathExplosions(uint32_t* count) const;
    bool StatusRoguesHaveNames(uint32_t* count) const;
    bool StatusRoguesHaveCollisionDamages(uint32_t* count) const;
    bool StatusRoguesHaveCollisionCircles(uint32_t* count) const;
    bool StatusRoguesHaveDestructionScore(uint32_t* count) const;
    bool StatusRoguesHaveAwarenessDistance(uint32_t* count) const;

    // The record at a table index, in host order; null when there is none of the full size.
    EnemyRoguePropertiesResource* GetRogueRecord(uint32_t index) const { return RecordAt(index); }
    // The loaded sprites of the record at a table index; all null for a bad index.
    const EnemyRogueImages* GetRogueImages(uint32_t index) const { return ImagesAt(index); }

    static void FillDefaultRecord(EnemyRoguePropertiesResource* record) { MakeDefaultEnemyRogueRecord(record); }
    // The record's bytes as stored in a container of `byteOrder`.
    static void WriteRecord(const EnemyRoguePropertiesResource& record, int byteOrder, uint8_t* out);

private:
    bool ResolveRecord(EnemyRoguePropertiesResource* record, EnemyRogueImages* images) const;
};
