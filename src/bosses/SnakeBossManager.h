// The data manager of the snake boss records ('ESBS' 1000 to 1100).
//
// The snake boss step of a scenario load reads every record (checking its
// versioned header and length, converting its byte order by the record's
// field table), resolves the sprite, turret, tentacle, explosion, particle,
// enemy aircraft, sound and goody references of each record whatever its
// flags say (recounting the turrets and tentacles that resolve), and applies
// the validation rules. The loaded sprites are kept beside the records
// (GetSnakeBossImages), never in the record's words.
//
// The shell owns the one instance (ScenarioRecords.h); the families reach it
// through the world's table (`WorldRecords`).
#pragma once

#include <cstdint>

#include "FamilyRecordManager.h"
#include "FamilyServices.h"
#include "MString.h"
#include "SnakeBossRecord.h"

class MResource;
class MResourceFile;

class SnakeBossManager
    : public FamilyRecordManager<SnakeBossManager, SnakeBossPropertiesResource, SnakeBossImages,
                                 SnakeBossLayout::kCapacity>,
      public FamilyServices
{
public:
    static const FamilyDescription<SnakeBossPropertiesResource> kFamily;

    // Reads the scenario's records from the open container.
    bool ReadSnakeBossResources(MResourceFile* file, ProgressCallback callback)
    {
        return ReadResources(file, callback);
    }

    uint32_t CreateNewDefaultSnakeBoss(const MString& description) { return CreateNewDefault(description); }
    // The reader's upgrade step: every stored layout is the current one, so
    // the record stays as stored; false (logged) when it is missing.
    bool UpdateSnakeBossResource(uint32_t index) { return Base::UpdateResource(index); }
    bool UpdateResource(uint32_t index) { return UpdateSnakeBossResource(index); }
    bool ValidateSnakeBossProperties(uint32_t index) { return ValidateProperties(index); }

    // Consistency checks: the number of records that pass through `count`;
    // true when all pass (true with 0 for an empty manager).
    bool StatusSnakeBossesHaveImages(uint32_t* count) const;
    bool StatusSnakeBossesHaveTurretsOrTentacles(uint32_t* count) const;
    bool StatusSnakeBossesHaveTurrets(uint32_t* count) const;
    bool StatusSnakeBossesHaveTentacles(uint32_t* count) const;
    bool StatusSnakeBossesHaveTurretWeapons(uint32_t* count) const;
    bool StatusSnakeBossesHaveTentacleWeapons(uint32_t* count) const;
    bool StatusSnakeBossesHaveTurretOrTentacleWeapons(uint32_t* count) const;
    bool StatusSnakeBossesHaveImpactExplosions(uint32_t* count) const;
    bool StatusSnakeBossesHaveDeathExplosions(uint32_t* count) const;
    bool StatusSnakeBossesHaveCollisionCircles(uint32_t* count) const;
    bool StatusSnakeBossesHaveDestructionScore(uint32_t* count) const;
    bool StatusSnakeBossesHaveAwarenessDistance(uint32_t* count) const;

    SnakeBossPropertiesResource* GetSnakeBossRecord(uint32_t index) const { return RecordAt(index); }
    const SnakeBossImages* GetSnakeBossImages(uint32_t index) const { return ImagesAt(index); }

private:
    friend Base;
    bool BindManagers()
    {
        using enum FamilyService;
        return BindServices({sprites, turrets, tentacles, explosions, enemyAircraft, particles, soundCategories,
                            goodies});
    }
    void References(ReferenceWalk& walk, SnakeBossPropertiesResource& record, SnakeBossImages& images) const;
    bool HasTurretWeapons(const SnakeBossPropertiesResource& record) const;
    bool HasTentacleWeapons(const SnakeBossPropertiesResource& record) const;
};
