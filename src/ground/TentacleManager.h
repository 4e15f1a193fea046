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

#include <array>
#include <cstdint>

#include "MString.h"
#include "ResourceManager.h"
#include "TentaclePropertiesResource.h"

class ExplosionManager;
class MResource;
class MResourceFile;
class ParticleManager;
class SoundCategoryManager;
class SpriteManager;
class TurretManager;
struct WorldTables;

class TentacleManager : public ResourceManager
{
public:
    static constexpr uint32_t kNone = TentacleLayout::kNone;
    static constexpr uint32_t kRecordSize = sizeof(TentaclePropertiesResource);

    TentacleManager();
    ~TentacleManager();
    TentacleManager(const TentacleManager&) = delete;
    TentacleManager& operator=(const TentacleManager&) = delete;

    // Binds the five managers the records refer to and sets up the table.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadTentacleResources(MResourceFile* file, ResourceManager::ProgressCallback callback);

    // The steps of the reader, by table index.
    bool UpdateTentacleResource(uint32_t index);
    // Converts the record's own fields by the current byte order (the reader
    // does this itself through the field table; kept for records copied in by hand).
    bool FlipNecessaryBytes(uint32_t index);
    // True when it changed a field.
    bool ValidateTentacleProperties(uint32_t index);
    bool UpdateExternalReferences();

    // True when the record has its turret flag and its turret was found.
    bool TentacleHasTurret(uint32_t index) const;
    // Consistency checks: true when every record with data passes; `count`
    // receives how many passed.
    bool StatusTentaclesHaveImages(uint32_t* count) const;
    bool StatusTentaclesHaveTurrets(uint32_t* count) const;
    bool StatusTentaclesHaveDeathExplosions(uint32_t* count) const;

    // Editing operations.
    uint32_t CreateNewDefaultTentacle(const MString& description);
    bool DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const;
    bool InitializeFromResource(MResource* resource, uint32_t* newID);
    // Renumbers the references of a record being merged into another file.
    void TranslateResourceIDs(MResource* resource) const;
    // Lists in the level's resource list what the tentacle with that ID needs.
    void AddResourceListInfo(uint32_t level, uint32_t tentacleID) const;

    // The record at a table index, in host order; null when there is none of the full size.
    TentaclePropertiesResource* GetTentacleRecord(uint32_t index) const;
    // The loaded sprites of the record at a table index; all null for a bad index.
    const TentacleImages* GetTentacleImages(uint32_t index) const;

    // The record's bytes as stored in a container of `byteOrder`.
    static void WriteRecord(const TentaclePropertiesResource& record, int byteOrder, uint8_t* out);

    SpriteManager* spriteManager = nullptr;
    TurretManager* turretManager = nullptr;
    ExplosionManager* explosionManager = nullptr;
    SoundCategoryManager* soundCategoryManager = nullptr;
    ParticleManager* particleManager = nullptr;
    int32_t managerInitialized = 0;
    // Lent before Initialize: the turrets', explosions' and particles'
    // records the tentacles name.
    const WorldTables* tables = nullptr;

private:
    bool ResolveRecord(TentaclePropertiesResource* record, TentacleImages* images) const;
    // Counts the records with data that pass; true when all of them do.
    template <typename Passes>
    bool CountPassing(uint32_t* count, Passes passes) const;

    std::array<TentacleImages, TentacleLayout::kCapacity> images{};
};
