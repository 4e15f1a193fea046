// The data manager of the ground boss records ('EGBS' 1000 to 1100, room for 100).
//
// The ground boss step of a scenario load reads every record (checking its
// versioned header and its exact length, converting its byte order by the
// record's field table), resolves the sprite, turret, tentacle, explosion,
// particle, aircraft, sound, goody and boss references of each record
// whatever its flags say, recounts the turrets, tentacles and details that
// resolved, and applies the validation rules. The loaded sprites are kept
// beside the records (GetGroundBossImages), never in the record's words.
// The snake bosses are read after the ground bosses, so their references
// resolve from the later passes of UpdateExternalReferences on.
//
// The shell owns the one instance (ScenarioRecords.h); the families reach it
// through the world's table (`WorldRecords`).
#pragma once

#include <cstdint>

#include "GroundBossPropertiesResource.h"
#include "FamilyRecordManager.h"
#include "FamilyServices.h"
#include "MString.h"

class GroundBossManager
    : public FamilyRecordManager<GroundBossManager, GroundBossPropertiesResource, GroundBossImages,
                                 GroundBossLayout::kCapacity>,
      public FamilyServices
{
public:
    static const FamilyDescription<GroundBossPropertiesResource> kFamily;

    // Reads the scenario's records from the open container.
    bool ReadGroundBossResources(MResourceFile* file, ProgressCallback callback)
    {
        return ReadResources(file, callback);
    }
    // The same without resolving the records' references: a ground boss
    // names bosses and snake bosses, which a scenario load reads after it;
    // that load resolves the references itself once they are read, so no
    // reference that exists is logged as missing in between.
    bool ReadGroundBossResourcesUnresolved(MResourceFile* file, ProgressCallback callback)
    {
        return ReadRecords<nullptr>(__func__, file, callback);
    }

    uint32_t CreateNewDefaultGroundBoss(const MString& description) { return CreateNewDefault(description); }
    // The reader's upgrade step: every stored layout is the current one, so
    // the record stays as stored; false (logged) when it is missing.
    bool UpdateGroundBossResource(uint32_t index) { return Base::UpdateResource(index); }
    bool UpdateResource(uint32_t index) { return UpdateGroundBossResource(index); }
    bool ValidateGroundBossProperties(uint32_t index) { return ValidateProperties(index); }
    // The editor's consistency checks: true when every record passes; the
    // number that pass goes to `count` (when not null).
    bool StatusGroundBossesHaveImages(uint32_t* count) const;
    bool StatusGroundBossesHaveTurretsOrTentacles(uint32_t* count) const;
    bool StatusGroundBossesHaveTurretOrTentacleWeapons(uint32_t* count) const;
    bool StatusGroundBossesHaveTurrets(uint32_t* count) const;
    bool StatusGroundBossesHaveTurretWeapons(uint32_t* count) const;
    bool StatusGroundBossesHaveTentacles(uint32_t* count) const;
    bool StatusGroundBossesHaveTentacleWeapons(uint32_t* count) const;
    bool StatusGroundBossesHaveImpactExplosions(uint32_t* count) const;
    bool StatusGroundBossesHaveDeathExplosions(uint32_t* count) const;
    bool StatusGroundBossesHaveCollisionCircles(uint32_t* count) const;
    bool StatusGroundBossesHaveDestructionScore(uint32_t* count) const;
    bool StatusGroundBossesHaveAwarenessDistance(uint32_t* count) const;

    GroundBossPropertiesResource* GetGroundBossRecord(uint32_t index) const { return RecordAt(index); }
    const GroundBossImages* GetGroundBossImages(uint32_t index) const { return ImagesAt(index); }

private:
    friend Base;
    bool BindManagers()
    {
        using enum FamilyService;
        return BindServices({sprites, turrets, tentacles, explosions, enemyAircraft, particles, soundCategories,
                            goodies, bosses, snakeBosses});
    }
    void References(ReferenceWalk& walk, GroundBossPropertiesResource& record, GroundBossImages& images) const;
    // Whether the boss has turrets (tentacles) and every used one that
    // resolved carries a weapon (a tip turret).
    bool HasTurretWeapons(const GroundBossPropertiesResource& record) const;
    bool HasTentacleWeapons(const GroundBossPropertiesResource& record) const;
};
