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
#include "MString.h"
#include "TeleporterPropertiesResource.h"

class ExplosionManager;
class ParticleManager;
class SoundCategoryManager;
class SpriteManager;
struct WorldTables;

class TeleporterManager
    : public FamilyRecordManager<TeleporterManager, TeleporterPropertiesResource, TeleporterImages,
                                 TeleporterLayout::kCapacity>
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
    bool ValidateTeleporterProperties(uint32_t index) { return ValidateProperties(index); }

    uint32_t CreateNewDefaultTeleporter(const MString& description) { return CreateNewDefault(description); }
    // Lists in the level's resource list what the teleporter with that ID needs.
    void AddResourceListInfo(uint32_t level, uint32_t teleporterID) const;

    TeleporterPropertiesResource* GetTeleporterRecord(uint32_t index) const { return RecordAt(index); }
    const TeleporterImages* GetTeleporterImages(uint32_t index) const { return ImagesAt(index); }

    SpriteManager* spriteManager = nullptr;
    ExplosionManager* explosionManager = nullptr;
    ParticleManager* particleManager = nullptr;
    SoundCategoryManager* soundCategoryManager = nullptr;
    // Lent before Initialize: the explosions' and particles' records the
    // teleporters name.
    const WorldTables* tables = nullptr;

private:
    friend Base;
    bool BindManagers();
    bool ResolveRecord(TeleporterPropertiesResource* record, TeleporterImages* images) const;
    static void RenumberRecord(TeleporterPropertiesResource* record, const RecordRenumbering& translate);
};
