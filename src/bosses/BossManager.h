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
#include "MString.h"
#include "TurretMountServices.h"

class MResource;
class MResourceFile;

class BossManager
    : public FamilyRecordManager<BossPropertiesResource, BossImages, BossLayout::kCapacity>,
      public TurretMountServices
{
public:
    static constexpr uint32_t kNone = BossLayout::kNone;
    // How deep the resource list follows split bosses whatever a record's
    // maximum generation says: no more bosses than the pool holds can fly.
    static constexpr uint32_t kDeepestListedGeneration = 11;

    BossManager();
    BossManager(const BossManager&) = delete;
    BossManager& operator=(const BossManager&) = delete;

    // Binds the seven managers the records refer to and sets up the table.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadBossResources(MResourceFile* file, ResourceManager::ProgressCallback callback);

    // The steps of the reader, by table index.
    bool UpdateBossResource(uint32_t index);
    bool FlipNecessaryBytes(uint32_t index);
    // True when it changed a field.
    bool ValidateBossProperties(uint32_t index);
    bool UpdateExternalReferences();

    // Editing operations.
    uint32_t CreateNewDefaultBoss(const MString& description);
    bool DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const;
    bool InitializeFromResource(MResource* resource, uint32_t* newID);
    void TranslateResourceIDs(MResource* resource) const;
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

    // The record at a table index, in host order; null when there is none of the full size.
    BossPropertiesResource* GetBossRecord(uint32_t index) const { return RecordAt(index); }
    // The loaded sprites of the record at a table index; all null for a bad index.
    const BossImages* GetBossImages(uint32_t index) const { return ImagesAt(index); }

    // The record's bytes as stored in a container of `byteOrder`.
    static void WriteRecord(const BossPropertiesResource& record, int byteOrder, uint8_t* out);

private:
    bool ResolveRecord(BossPropertiesResource* record, BossImages* images) const;
    template <typename Passes>
    bool Status(Passes passes, uint32_t* passed) const;
};
