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
#include "FamilyServices.h"
#include "MString.h"

class MResource;
class MResourceFile;

class EnemyHelicopterManager
    : public FamilyRecordManager<EnemyHelicopterManager, EnemyHelicopterPropertiesResource, EnemyHelicopterImages,
                                 EnemyHelicopterLayout::kCapacity>,
      public FamilyServices
{
public:
    static constexpr uint32_t kNone = EnemyHelicopterLayout::kNone;
    static const FamilyDescription<EnemyHelicopterPropertiesResource> kFamily;

    EnemyHelicopterManager() = default;
    EnemyHelicopterManager(const EnemyHelicopterManager&) = delete;
    EnemyHelicopterManager& operator=(const EnemyHelicopterManager&) = delete;

    // Reads the scenario's records from the open container.
    bool ReadEnemyHelicopterResources(MResourceFile* file, ProgressCallback callback)
    {
        return ReadResources(file, callback);
    }

    uint32_t CreateNewDefaultEnemyHelicopter(const MString& description) { return CreateNewDefault(description); }
    // The reader's upgrade step: every stored layout is the current one, so
    // the record stays as stored; false (logged) when it is missing.
    bool UpdateEnemyHelicopterResource(uint32_t index) { return Base::UpdateResource(index); }
    bool UpdateResource(uint32_t index) { return UpdateEnemyHelicopterResource(index); }
    bool ValidateEnemyHelicopterProperties(uint32_t index) { return ValidateProperties(index); }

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

    EnemyHelicopterPropertiesResource* GetHelicopterRecord(uint32_t index) const { return RecordAt(index); }
    const EnemyHelicopterImages* GetHelicopterImages(uint32_t index) const { return ImagesAt(index); }

private:
    friend Base;
    bool BindManagers() { return enemy_records::BindServices(*this); }
    void References(ReferenceWalk& walk, EnemyHelicopterPropertiesResource& record,
                    EnemyHelicopterImages& images) const;
};
