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

#include "EnemyAircraftRecord.h"
#include "EnemyFamilyServices.h"
#include "FamilyRecordManager.h"
#include "FamilyServices.h"
#include "MString.h"

class EnemyAircraftManager
    : public FamilyRecordManager<EnemyAircraftManager, EnemyAircraftPropertiesResource, EnemyAircraftImages,
                                 EnemyAircraftLayout::kCapacity>,
      public FamilyServices
{
public:
    static constexpr uint32_t kNone = EnemyAircraftLayout::kNone;
    static const FamilyDescription<EnemyAircraftPropertiesResource> kFamily;

    EnemyAircraftManager() = default;
    EnemyAircraftManager(const EnemyAircraftManager&) = delete;
    EnemyAircraftManager& operator=(const EnemyAircraftManager&) = delete;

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

    EnemyAircraftPropertiesResource* GetAircraftRecord(uint32_t index) const { return RecordAt(index); }
    const EnemyAircraftImages* GetAircraftImages(uint32_t index) const { return ImagesAt(index); }
    bool ReadEnemyAircraftResources(MResourceFile* file, ProgressCallback callback)
    {
        return ReadResources(file, callback);
    }
    uint32_t CreateNewDefaultEnemyAircraft(const MString& description) { return CreateNewDefault(description); }
    // The reader's upgrade step: every stored layout is the current one, so
    // the record stays as stored; false (logged) when it is missing.
    bool UpdateEnemyAircraftResource(uint32_t index) { return Base::UpdateResource(index); }
    bool UpdateResource(uint32_t index) { return UpdateEnemyAircraftResource(index); }
    bool ValidateEnemyAircraftProperties(uint32_t index) { return ValidateProperties(index); }

private:
    friend Base;
    bool BindManagers() { return enemy_records::BindServices(*this); }
    void References(ReferenceWalk& walk, EnemyAircraftPropertiesResource& record, EnemyAircraftImages& images) const;
};
