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

#include <array>
#include <cstdint>

#include "GoodyPropertiesResource.h"
#include "MString.h"
#include "ResourceManager.h"

class ExplosionManager;
class MResource;
class MResourceFile;
class ParticleManager;
class PlayerAircraftManager;
class SoundCategoryManager;
class SpriteManager;
class WeaponManager;
struct WorldTables;

class GoodyManager : public ResourceManager
{
public:
    static constexpr uint32_t kNone = GoodyLayout::kNone;
    static constexpr uint32_t kRecordSize = sizeof(GoodyPropertiesResource);

    GoodyManager();
    ~GoodyManager();
    GoodyManager(const GoodyManager&) = delete;
    GoodyManager& operator=(const GoodyManager&) = delete;

    // Binds the six managers the records refer to and sets up the table.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadGoodyResources(MResourceFile* file, ResourceManager::ProgressCallback callback);

    // The steps of the reader, by table index.
    bool UpdateGoodyResource(uint32_t index);
    // Converts the record's own fields by the current byte order (the reader
    // does this itself through the field table; kept for records copied in by hand).
    bool FlipNecessaryBytes(uint32_t index);
    // True when it changed a field.
    bool ValidateGoodyProperties(uint32_t index);
    bool UpdateExternalReferences();

    // Editing operations.
    uint32_t CreateNewDefaultGoody(const MString& description);
    bool DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const;
    bool InitializeFromResource(MResource* resource, uint32_t* newID);
    // Renumbers the references of a record being merged into another file.
    void TranslateResourceIDs(MResource* resource) const;
    // Lists in the level's resource list what the goody with that ID needs.
    void AddResourceListInfo(uint32_t level, uint32_t goodyID) const;

    // The record at a table index, in host order; null when there is none of the full size.
    GoodyPropertiesResource* GetGoodyRecord(uint32_t index) const;
    // The loaded sprites of the record at a table index; all null for a bad index.
    const GoodyImages* GetGoodyImages(uint32_t index) const;

    // The record CreateNewDefaultGoody makes, in host order.
    static void FillDefaultRecord(GoodyPropertiesResource* record) { MakeDefaultGoodyRecord(record); }
    // The record's bytes as stored in a container of `byteOrder`.
    static void WriteRecord(const GoodyPropertiesResource& record, int byteOrder, uint8_t* out);

    SpriteManager* spriteManager = nullptr;
    ParticleManager* particleManager = nullptr;
    ExplosionManager* explosionManager = nullptr;
    SoundCategoryManager* soundCategoryManager = nullptr;
    PlayerAircraftManager* playerAircraftManager = nullptr;
    WeaponManager* weaponManager = nullptr;
    int32_t managerInitialized = 0;
    // The world's table the player's aircraft's records are found through,
    // lent before Initialize; without one the manager cannot be made ready.
    const WorldTables* tables = nullptr;

private:
    bool ResolveRecord(GoodyPropertiesResource* record, GoodyImages* images) const;

    std::array<GoodyImages, GoodyLayout::kCapacity> images{};
};
