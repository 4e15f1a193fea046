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

#include <array>
#include <cstdint>

#include "MString.h"
#include "ResourceManager.h"
#include "TeleporterPropertiesResource.h"

class ExplosionManager;
class MResource;
class MResourceFile;
class ParticleManager;
class SoundCategoryManager;
class SpriteManager;
struct WorldTables;

class TeleporterManager : public ResourceManager
{
public:
    static constexpr uint32_t kNone = TeleporterLayout::kNone;
    static constexpr uint32_t kRecordSize = sizeof(TeleporterPropertiesResource);

    TeleporterManager();
    ~TeleporterManager();
    TeleporterManager(const TeleporterManager&) = delete;
    TeleporterManager& operator=(const TeleporterManager&) = delete;

    // Binds the four managers the records refer to and sets up the table.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadTeleporterResources(MResourceFile* file, ResourceManager::ProgressCallback callback);

    // The steps of the reader, by table index.
    bool UpdateTeleporterResource(uint32_t index);
    // Converts the record's own fields by the current byte order (the reader
    // does this itself through the field table; kept for records copied in by hand).
    bool FlipNecessaryBytes(uint32_t index);
    // True when it changed a field.
    bool ValidateTeleporterProperties(uint32_t index);
    bool UpdateExternalReferences();

    // Editing operations.
    uint32_t CreateNewDefaultTeleporter(const MString& description);
    bool DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const;
    bool InitializeFromResource(MResource* resource, uint32_t* newID);
    // Renumbers the references of a record being merged into another file.
    void TranslateResourceIDs(MResource* resource) const;
    // Lists in the level's resource list what the teleporter with that ID needs.
    void AddResourceListInfo(uint32_t level, uint32_t teleporterID) const;

    // The record at a table index, in host order; null when there is none of the full size.
    TeleporterPropertiesResource* GetTeleporterRecord(uint32_t index) const;
    // The loaded sprites of the record at a table index; all null for a bad index.
    const TeleporterImages* GetTeleporterImages(uint32_t index) const;

    // The record's bytes as stored in a container of `byteOrder`.
    static void WriteRecord(const TeleporterPropertiesResource& record, int byteOrder, uint8_t* out);

    SpriteManager* spriteManager = nullptr;
    ExplosionManager* explosionManager = nullptr;
    ParticleManager* particleManager = nullptr;
    SoundCategoryManager* soundCategoryManager = nullptr;
    int32_t managerInitialized = 0;
    // Lent before Initialize: the explosions' and particles' records the
    // teleporters name.
    const WorldTables* tables = nullptr;

private:
    bool ResolveRecord(TeleporterPropertiesResource* record, TeleporterImages* images) const;

    std::array<TeleporterImages, TeleporterLayout::kCapacity> images{};
};
