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
#include "FamilyServices.h"
#include "MString.h"

class MResource;
class MResourceFile;

class EnemyRogueManager
    : public FamilyRecordManager<EnemyRogueManager, EnemyRoguePropertiesResource, EnemyRogueImages,
                                 EnemyRogueLayout::kCapacity>,
      public FamilyServices
{
public:
    static constexpr uint32_t kNone = EnemyRogueLayout::kNone;
    static const FamilyDescription<EnemyRoguePropertiesResource> kFamily;

    EnemyRogueManager() = default;
    EnemyRogueManager(const EnemyRogueManager&) = delete;
    EnemyRogueManager& operator=(const EnemyRogueManager&) = delete;

    // Reads the scenario's records from the open container.
    bool ReadEnemyRogueResources(MResourceFile* file, ProgressCallback callback)
    {
        return ReadResources(file, callback);
    }

    uint32_t CreateNewDefaultEnemyRogue(const MString& description) { return CreateNewDefault(description); }
    // The reader's upgrade step: every stored layout is the current one, so
    // the record stays as stored; false (logged) when it is missing.
    bool UpdateEnemyRogueResource(uint32_t index) { return Base::UpdateResource(index); }
    bool UpdateResource(uint32_t index) { return UpdateEnemyRogueResource(index); }
    bool ValidateEnemyRogueProperties(uint32_t index) { return ValidateProperties(index); }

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

    EnemyRoguePropertiesResource* GetRogueRecord(uint32_t index) const { return RecordAt(index); }
    const EnemyRogueImages* GetRogueImages(uint32_t index) const { return ImagesAt(index); }

private:
    friend Base;
    bool BindManagers() { return enemy_records::BindServices(*this); }
    void References(ReferenceWalk& walk, EnemyRoguePropertiesResource& record, EnemyRogueImages& images) const;
};
