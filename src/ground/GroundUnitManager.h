// The data manager of the ground unit records ('EGND' 1000 to 1100, room for 100).
//
// The ground unit step of a scenario load reads every record (checking its
// versioned header and its exact length, converting its byte order by the
// record's field table), resolves the images, turrets, explosions, particles,
// launch bay aircraft, sounds and goodies of each record whatever its flags
// say (recounting the turrets that resolved), and applies the validation
// rules. The loaded sprites are kept beside the records (GetGroundUnitImages).
//
// The shell owns the one instance (ScenarioRecords.h); the families reach it
// through the world's table (`WorldRecords`).
#pragma once

#include <cstdint>

#include "GroundUnitPropertiesResource.h"
#include "FamilyRecordManager.h"
#include "FamilyServices.h"
#include "MString.h"

class MResource;
class MResourceFile;

class GroundUnitManager
    : public FamilyRecordManager<GroundUnitManager, GroundUnitPropertiesResource, GroundUnitImages,
                                 GroundUnitLayout::kCapacity>,
      public FamilyServices
{
public:
    static const FamilyDescription<GroundUnitPropertiesResource> kFamily;

    // Reads the scenario's records from the open container.
    bool ReadGroundUnitResources(MResourceFile* file, ProgressCallback callback)
    {
        return ReadResources(file, callback);
    }

    uint32_t CreateNewDefaultGroundUnit(const MString& description) { return CreateNewDefault(description); }
    // The reader's upgrade step: every stored layout is the current one, so
    // the record stays as stored; false (logged) when it is missing.
    bool UpdateGroundUnitResource(uint32_t index) { return Base::UpdateResource(index); }
    bool UpdateResource(uint32_t index) { return UpdateGroundUnitResource(index); }
    bool ValidateGroundUnitProperties(uint32_t index) { return ValidateProperties(index); }

    // Consistency checks: how many records pass through `count`; true when all do.
    bool StatusGroundUnitsHaveImages(uint32_t* count) const;
    bool StatusGroundUnitsHaveTurrets(uint32_t* count) const;
    bool StatusGroundUnitsHaveTurretWeapons(uint32_t* count) const;
    bool StatusGroundUnitsHaveImpactExplosions(uint32_t* count) const;
    bool StatusGroundUnitsHaveDeathExplosions(uint32_t* count) const;
    bool StatusGroundUnitsHaveCollisionCircles(uint32_t* count) const;
    bool StatusGroundUnitsHaveDestructionScore(uint32_t* count) const;
    bool StatusGroundUnitsHaveAwarenessDistance(uint32_t* count) const;

    GroundUnitPropertiesResource* GetGroundUnitRecord(uint32_t index) const { return RecordAt(index); }
    const GroundUnitImages* GetGroundUnitImages(uint32_t index) const { return ImagesAt(index); }

private:
    friend Base;
    bool BindManagers()
    {
        using enum FamilyService;
        return BindServices({sprites, turrets, explosions, enemyAircraft, particles, soundCategories, goodies});
    }
    void References(ReferenceWalk& walk, GroundUnitPropertiesResource& record, GroundUnitImages& images) const;
};
