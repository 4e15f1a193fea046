// The data manager of the air barrier records ('EBAR' 1000 to 1100, room for 100).
//
// The air barrier step of a scenario load reads every record (checking its
// versioned header and its exact length, converting its byte order by the
// record's field table), applies the validation rules and resolves the five
// images, eight turrets, two explosions, four smoke particles, four enemy
// aircraft, five sounds and four goodies of each record whatever its flags
// say. The loaded sprites are kept beside the records (GetAirBarrierImages).
//
// The shell owns the one instance (ScenarioRecords.h); the families reach it
// through the world's table (`WorldRecords`).
#pragma once

#include <cstdint>

#include "AirBarrierPropertiesResource.h"
#include "FamilyRecordManager.h"
#include "FamilyServices.h"
#include "MString.h"

class MResource;
class MResourceFile;

class AirBarrierManager
    : public FamilyRecordManager<AirBarrierManager, AirBarrierPropertiesResource, AirBarrierImages,
                                 AirBarrierLayout::kCapacity>,
      public FamilyServices
{
public:
    static const FamilyDescription<AirBarrierPropertiesResource> kFamily;

    // Reads the scenario's records from the open container.
    bool ReadAirBarrierResources(MResourceFile* file, ProgressCallback callback)
    {
        return ReadResources(file, callback);
    }

    uint32_t CreateNewDefaultAirBarrier(const MString& description) { return CreateNewDefault(description); }
    // The reader's upgrade step: every stored layout is the current one, so
    // the record stays as stored; false (logged) when it is missing.
    bool UpdateAirBarrierResource(uint32_t index) { return Base::UpdateResource(index); }
    bool UpdateResource(uint32_t index) { return UpdateAirBarrierResource(index); }
    bool ValidateAirBarrierProperties(uint32_t index) { return ValidateProperties(index); }

    // Status checks: the number of records that pass through `count`; true
    // when every record passes.
    bool StatusAirBarriersHaveImages(uint32_t* count) const;
    bool StatusAirBarriersHaveTurrets(uint32_t* count) const;
    bool StatusAirBarriersHaveTurretWeapons(uint32_t* count) const;
    bool StatusAirBarriersHaveImpactExplosions(uint32_t* count) const;
    bool StatusAirBarriersHaveDeathExplosions(uint32_t* count) const;
    bool StatusAirBarriersHaveCollisionCircles(uint32_t* count) const;
    bool StatusAirBarriersHaveDestructionScore(uint32_t* count) const;
    bool StatusAirBarriersHaveAwarenessDistance(uint32_t* count) const;

    AirBarrierPropertiesResource* GetAirBarrierRecord(uint32_t index) const { return RecordAt(index); }
    const AirBarrierImages* GetAirBarrierImages(uint32_t index) const { return ImagesAt(index); }

private:
    friend Base;
    bool BindManagers()
    {
        using enum FamilyService;
        return BindServices({sprites, turrets, explosions, enemyAircraft, particles, soundCategories, goodies});
    }
    void References(ReferenceWalk& walk, AirBarrierPropertiesResource& record, AirBarrierImages& images) const;
};
