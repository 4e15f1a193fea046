// The data manager of the air boss records ('BOSS' 1000 to 1050, room for 50).
//
// The air boss step of a scenario load reads every record (checking its
// versioned header and its exact length, converting its byte order by the
// record's field table), resolves the sprite, turret, explosion, particle,
// sound, split, enemy aircraft and goody references of each record whatever
// its flags say, and applies the validation rules (resolving the whole table
// again first, since a split names a record of this same table). The loaded
// sprites are kept beside the records (GetBossImages), never in their words.
//
// The shell owns the one instance (ScenarioRecords.h); the families reach it
// through the world's table (`WorldRecords`).
#pragma once

#include <cstdint>

#include "BossPropertiesResource.h"
#include "FamilyRecordManager.h"
#include "FamilyServices.h"
#include "MString.h"

class MResource;
class MResourceFile;

class BossManager
    : public FamilyRecordManager<BossManager, BossPropertiesResource, BossImages, BossLayout::kCapacity>,
      public FamilyServices
{
public:
    static const FamilyDescription<BossPropertiesResource> kFamily;
    // How deep the resource list follows split bosses whatever a record's
    // maximum generation says: no more bosses than the pool holds can fly.
    static constexpr uint32_t kDeepestListedGeneration = 11;

    // Reads the scenario's records from the open container.
    bool ReadBossResources(MResourceFile* file, ProgressCallback callback) { return ReadResources(file, callback); }

    uint32_t CreateNewDefaultBoss(const MString& description) { return CreateNewDefault(description); }
    // The reader's upgrade step: every stored layout is the current one, so
    // the record stays as stored; false (logged) when it is missing.
    bool UpdateBossResource(uint32_t index) { return Base::UpdateResource(index); }
    bool UpdateResource(uint32_t index) { return UpdateBossResource(index); }
    bool ValidateBossProperties(uint32_t index) { return ValidateProperties(index); }
    void TranslateBossSplitResourceIDs(MResource* resource) const;
    // Lists in the level's resource list what the air boss with that ID
    // needs, following its split bosses; outside callers pass 0 and 0.
    void AddResourceListInfo(uint32_t level, uint32_t resourceID, uint32_t generation,
                             uint32_t generationLimit) const;

    // The editor's consistency checks: true when every record with data
    // passes; `passed` (may be null) gets how many did.
    bool StatusBossesHaveBaseImages(uint32_t* passed) const;
    bool StatusBossesHaveTurrets(uint32_t* passed) const;
    bool StatusBossesHaveTurretWeapons(uint32_t* passed) const;
    bool StatusBossesHaveImpactExplosions(uint32_t* passed) const;
    bool StatusBossesHaveDeathExplosions(uint32_t* passed) const;
    bool StatusBossesHaveCollisionDamages(uint32_t* passed) const;
    bool StatusBossesHaveCollisionCircles(uint32_t* passed) const;
    bool StatusBossesHaveDestructionScore(uint32_t* passed) const;
    bool StatusBossesHaveAwarenessDistance(uint32_t* passed) const;

    BossPropertiesResource* GetBossRecord(uint32_t index) const { return RecordAt(index); }
    const BossImages* GetBossImages(uint32_t index) const { return ImagesAt(index); }

private:
    friend Base;
    bool BindManagers()
    {
        using enum FamilyService;
        return BindServices({sprites, turrets, explosions, enemyAircraft, particles, soundCategories, goodies});
    }
    // Its references; a level's list follows its split bosses from `generation`.
    void References(ReferenceWalk& walk, BossPropertiesResource& record, BossImages& images, uint32_t generation = 0,
                    uint32_t generationLimit = 0) const;
    void ListSplitBosses(uint32_t level, const BossPropertiesResource& record, uint32_t generation,
                         uint32_t generationLimit) const;
};
