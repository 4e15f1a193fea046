// The data manager of the map barrier records ('MBAR' 1000 to 1100, room for 100).
//
// The map barrier step of a scenario load reads every record (checking its
// versioned header and its exact length, converting its byte order by the
// record's field table), resolves the four images, two explosions and three
// sounds of each record whatever its flags say, and applies the validation
// rules. The loaded sprites are kept beside the records (GetMapBarrierImages).
//
// The shell owns the one instance (ScenarioRecords.h); the families reach it
// through the world's table (`WorldRecords`).
#pragma once

#include <cstdint>

#include "FamilyRecordManager.h"
#include "FamilyServices.h"
#include "MString.h"
#include "MapBarrierPropertiesResource.h"

class MapBarrierManager
    : public FamilyRecordManager<MapBarrierManager, MapBarrierPropertiesResource, MapBarrierImages,
                                 MapBarrierLayout::kCapacity>,
      public FamilyServices
{
public:
    static constexpr uint32_t kNone = MapBarrierLayout::kNone;
    static const FamilyDescription<MapBarrierPropertiesResource> kFamily;

    // Reads the scenario's records from the open container.
    bool ReadMapBarrierResources(MResourceFile* file, ProgressCallback callback)
    {
        return ReadResources(file, callback);
    }
    // True when it changed a field.
    // The reader's upgrade step: every stored layout is the current one, so
    // the record stays as stored; false (logged) when it is missing.
    bool UpdateMapBarrierResource(uint32_t index) { return Base::UpdateResource(index); }
    bool UpdateResource(uint32_t index) { return UpdateMapBarrierResource(index); }
    bool ValidateMapBarrierProperties(uint32_t index) { return ValidateProperties(index); }

    uint32_t CreateNewDefaultMapBarrier(const MString& description) { return CreateNewDefault(description); }

    MapBarrierPropertiesResource* GetMapBarrierRecord(uint32_t index) const { return RecordAt(index); }
    const MapBarrierImages* GetMapBarrierImages(uint32_t index) const { return ImagesAt(index); }

private:
    friend Base;
    bool BindManagers()
    {
        using enum FamilyService;
        return BindServices({sprites, explosions, enemyAircraft, particles, soundCategories});
    }
    void References(ReferenceWalk& walk, MapBarrierPropertiesResource& record, MapBarrierImages& images) const;
};
