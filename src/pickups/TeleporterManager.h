// The data manager of the teleporter records ('TELE' 1000 to 1100, room for 100).
//
// The teleporter step of a scenario load reads every record (checking its
// versioned header and its exact length, converting its byte order by the
// record's field table), resolves the sprite, explosion, particle and sound
// references of each record whatever its flags say, and applies the
// validation rules. The loaded sprites are kept beside the records
// (GetTeleporterImages), never in the record's words.
//
// The shell owns the one instance (ScenarioRecords.h); the families reach it
// through the world's table (`WorldRecords`).
#pragma once

#include <cstdint>

#include "FamilyRecordManager.h"
#include "FamilyServices.h"
#include "MString.h"
#include "TeleporterPropertiesResource.h"

class TeleporterManager
    : public FamilyRecordManager<TeleporterManager, TeleporterPropertiesResource, TeleporterImages,
                                 TeleporterLayout::kCapacity>,
      public FamilyServices
{
public:
    static constexpr uint32_t kNone = TeleporterLayout::kNone;
    static const FamilyDescription<TeleporterPropertiesResource> kFamily;

    // Reads the scenario's records from the open container.
    bool ReadTeleporterResources(MResourceFile* file, ProgressCallback callback)
    {
        return ReadResources(file, callback);
    }
    // True when it changed a field.
    // The reader's upgrade step: every stored layout is the current one, so
    // the record stays as stored; false (logged) when it is missing.
    bool UpdateTeleporterResource(uint32_t index) { return Base::UpdateResource(index); }
    bool UpdateResource(uint32_t index) { return UpdateTeleporterResource(index); }
    bool ValidateTeleporterProperties(uint32_t index) { return ValidateProperties(index); }

    uint32_t CreateNewDefaultTeleporter(const MString& description) { return CreateNewDefault(description); }

    TeleporterPropertiesResource* GetTeleporterRecord(uint32_t index) const { return RecordAt(index); }
    const TeleporterImages* GetTeleporterImages(uint32_t index) const { return ImagesAt(index); }

private:
    friend Base;
    bool BindManagers()
    {
        using enum FamilyService;
        return BindServices({sprites, explosions, particles, soundCategories});
    }
    void References(ReferenceWalk& walk, TeleporterPropertiesResource& record, TeleporterImages& images) const;
};
