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
#include "MString.h"
#include "TurretMountServices.h"

class MResource;
class MResourceFile;

class GroundUnitManager
    : public FamilyRecordManager<GroundUnitPropertiesResource, GroundUnitImages, GroundUnitLayout::kCapacity>,
      public TurretMountServices
{
public:
    static constexpr uint32_t kNone = GroundUnitLayout::kNone;

    GroundUnitManager();
    GroundUnitManager(const GroundUnitManager&) = delete;
    GroundUnitManager& operator=(const GroundUnitManager&) = delete;

    // Binds the managers the records refer to and sets up the table.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadGroundUnitResources(MResourceFile* file, ResourceManager::ProgressCallback callback);

    // The steps of the reader, by table index.
    bool UpdateGroundUnitResource(uint32_t index);
    bool FlipNecessaryBytes(uint32_t index);
    // True when it changed a field.
    bool ValidateGroundUnitProperties(uint32_t index);
    bool UpdateExternalReferences();

    // Editing operations.
    uint32_t CreateNewDefaultGroundUnit(const MString& description);
    bool DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const;
    bool InitializeFromResource(MResource* resource, uint32_t* newID);
    void TranslateResourceIDs(MResource* resource) const;
    void AddResourceListInfo(uint32_t level, uint32_t groundUnitID) const;

    // Consistency checks: how many records pass through `count`; true when all do.
    bool StatusGroundUnitsHaveImages(uint32_t* count) const;
    bool StatusGroundUnitsHaveTurrets(uint32_t* count) const;
    bool StatusGroundUnitsHaveTurretWeapons(uint32_t* count) const;
    bool StatusGroundUnitsHaveImpactExplosions(uint32_t* count) const;
    bool StatusGroundUnitsHaveDeathExplosions(uint32_t* count) const;
    bool StatusGroundUnitsHaveCollisionCircles(uint32_t* count) const;
    bool StatusGroundUnitsHaveDestructionScore(uint32_t* count) const;
    bool StatusGroundUnitsHaveAwarenessDistance(uint32_t* count) const;

    // The record at a table index, in host order; null when there is none of the full size.
    GroundUnitPropertiesResource* GetGroundUnitRecord(uint32_t index) const { return RecordAt(index); }
    // The loaded sprites of the record at a table index; all null for a bad index.
    const GroundUnitImages* GetGroundUnitImages(uint32_t index) const { return ImagesAt(index); }

    static void FillDefaultRecord(GroundUnitPropertiesResource* record) { MakeDefaultGroundUnitRecord(record); }
    // The record's bytes as stored in a container of `byteOrder`.
    static void WriteRecord(const GroundUnitPropertiesResource& record, int byteOrder, uint8_t* out);

private:
    bool ResolveRecord(GroundUnitPropertiesResource* record, GroundUnitImages* images) const;
};
