// The data manager of the goody records ('GOOD' 1000 to 1100, room for 100).
//
// The goody step of a scenario load reads every record (checking its
// versioned header and its exact length, converting its byte order by the
// record's field table), resolves the sprite, particle, explosion, sound,
// player aircraft and weapon references of each record whatever its flags
// say, and applies the validation rules. The loaded sprites are kept beside
// the records (GetGoodyImages), never in the record's words.
//
// The shell owns the one instance (ScenarioRecords.h); the families reach it
// through the world's table (`WorldRecords`).
#pragma once

#include <cstdint>

#include "FamilyRecordManager.h"
#include "FamilyServices.h"
#include "GoodyPropertiesResource.h"
#include "MString.h"

class GoodyManager
    : public FamilyRecordManager<GoodyManager, GoodyPropertiesResource, GoodyImages, GoodyLayout::kCapacity>,
      public FamilyServices
{
public:
    static constexpr uint32_t kNone = GoodyLayout::kNone;
    static const FamilyDescription<GoodyPropertiesResource> kFamily;

    // Reads the scenario's records from the open container.
    bool ReadGoodyResources(MResourceFile* file, ProgressCallback callback) { return ReadResources(file, callback); }

    // True when it changed a field.
    // The reader's upgrade step: every stored layout is the current one, so
    // the record stays as stored; false (logged) when it is missing.
    bool UpdateGoodyResource(uint32_t index) { return Base::UpdateResource(index); }
    bool UpdateResource(uint32_t index) { return UpdateGoodyResource(index); }
    bool ValidateGoodyProperties(uint32_t index) { return ValidateProperties(index); }

    uint32_t CreateNewDefaultGoody(const MString& description) { return CreateNewDefault(description); }

    GoodyPropertiesResource* GetGoodyRecord(uint32_t index) const { return RecordAt(index); }
    const GoodyImages* GetGoodyImages(uint32_t index) const { return ImagesAt(index); }

private:
    friend Base;
    bool BindManagers()
    {
        using enum FamilyService;
        return BindServices({sprites, particles, explosions, soundCategories, playerAircraft, weapons});
    }
    void References(ReferenceWalk& walk, GoodyPropertiesResource& record, GoodyImages& images) const;
};
