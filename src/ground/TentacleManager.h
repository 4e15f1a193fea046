// The data manager of the tentacle records ('TENT' 1000 to 1100, room for 100).
//
// The tentacle step of a scenario load (after the turret step) reads every
// record (checking its versioned header and its exact length, converting its
// byte order by the record's field table), resolves the sprite, turret,
// explosion, sound and particle references of each record whatever its flags
// say, and applies the validation rules. The loaded sprites are kept beside
// the records (GetTentacleImages), never in the record's words. The ground
// boss and snake boss managers ask it whether a kind has a turret and list
// what a kind uses in a level's resource list.
//
// The shell owns the one the game reads (ScenarioRecords); the families reach
// it through the world's table.
#pragma once

#include <cstdint>

#include "FamilyRecordManager.h"
#include "FamilyServices.h"
#include "MString.h"
#include "TentaclePropertiesResource.h"

class TentacleManager
    : public FamilyRecordManager<TentacleManager, TentaclePropertiesResource, TentacleImages, TentacleLayout::kCapacity>,
      public FamilyServices
{
public:
    static const FamilyDescription<TentaclePropertiesResource> kFamily;

    bool ReadTentacleResources(MResourceFile* file, ProgressCallback callback)
    {
        return ReadResources(file, callback);
    }
    uint32_t CreateNewDefaultTentacle(const MString& description) { return CreateNewDefault(description); }
    // The reader's upgrade step: every stored layout is the current one, so
    // the record stays as stored; false (logged) when it is missing.
    bool UpdateTentacleResource(uint32_t index) { return Base::UpdateResource(index); }
    bool UpdateResource(uint32_t index) { return UpdateTentacleResource(index); }
    bool ValidateTentacleProperties(uint32_t index) { return ValidateProperties(index); }

    // True when the record has its turret flag and its turret was found.
    bool TentacleHasTurret(uint32_t index) const;
    // Consistency checks: true when every record with data passes; `count`
    // receives how many passed.
    bool StatusTentaclesHaveImages(uint32_t* count) const;
    bool StatusTentaclesHaveTurrets(uint32_t* count) const;
    bool StatusTentaclesHaveDeathExplosions(uint32_t* count) const;

    TentaclePropertiesResource* GetTentacleRecord(uint32_t index) const { return RecordAt(index); }
    const TentacleImages* GetTentacleImages(uint32_t index) const { return ImagesAt(index); }

private:
    friend Base;
    bool BindManagers()
    {
        using enum FamilyService;
        return BindServices({sprites, turrets, explosions, soundCategories, particles});
    }
    void References(ReferenceWalk& walk, TentaclePropertiesResource& record, TentacleImages& images) const;
};
