// The data manager of the turret records ('TURR' 1000 to 1100, room for 100).
//
// The turret step of a scenario load reads every record (checking its
// versioned header and its exact length, converting its byte order by the
// record's field table), resolves the sprite, weapon, explosion, sound and
// particle references of each record whatever its flags say, and applies the
// validation rules. The loaded sprites are kept beside the records
// (GetTurretImages), never in the record's words. The carriers of turrets
// (ground units, air barriers, bosses, tentacles, the carrier) ask it whether
// a kind has a weapon and list what a kind uses in a level's resource list.
//
// The shell owns the one the game reads (ScenarioRecords); the carriers of
// turrets and their managers reach it through the world's table, and it
// reaches the weapons', explosions' and particles' managers through the
// table it is lent.
#pragma once

#include <array>
#include <cstdint>

#include "MString.h"
#include "ResourceManager.h"
#include "TurretPropertiesResource.h"

class ExplosionManager;
class MResource;
class MResourceFile;
class ParticleManager;
class SoundCategoryManager;
class SpriteManager;
class WeaponManager;
struct WorldTables;

class TurretManager : public ResourceManager
{
public:
    static constexpr uint32_t kNone = TurretLayout::kNone;
    static constexpr uint32_t kRecordSize = sizeof(TurretPropertiesResource);

    TurretManager();
    ~TurretManager();
    TurretManager(const TurretManager&) = delete;
    TurretManager& operator=(const TurretManager&) = delete;

    // Binds the five managers the records refer to and sets up the table.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadTurretResources(MResourceFile* file, ResourceManager::ProgressCallback callback);

    // The steps of the reader, by table index.
    bool UpdateTurretResource(uint32_t index);
    // Converts the record's own fields by the current byte order (the reader
    // does this itself through the field table; kept for records copied in by hand).
    bool FlipNecessaryBytes(uint32_t index);
    // True when it changed a field.
    bool ValidateTurretProperties(uint32_t index);
    bool UpdateExternalReferences();

    // True when the record has its weapon flag and its weapon was found.
    bool TurretHasWeapon(uint32_t index) const;
    // Consistency checks: true when every record with data passes; `count`
    // receives how many passed.
    bool StatusTurretsHaveImages(uint32_t* count) const;
    bool StatusTurretsHaveWeapons(uint32_t* count) const;
    bool StatusTurretsHaveDeathExplosions(uint32_t* count) const;

    // Editing operations.
    uint32_t CreateNewDefaultTurret(const MString& description);
    bool DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const;
    bool InitializeFromResource(MResource* resource, uint32_t* newID);
    // Renumbers the references of a record being merged into another file.
    void TranslateResourceIDs(MResource* resource) const;
    // Lists in the level's resource list what the turret with that ID needs.
    void AddResourceListInfo(uint32_t level, uint32_t turretID) const;

    // The record at a table index, in host order; null when there is none of the full size.
    TurretPropertiesResource* GetTurretRecord(uint32_t index) const;
    // The loaded sprites of the record at a table index; all null for a bad index.
    const TurretImages* GetTurretImages(uint32_t index) const;

    // The record's bytes as stored in a container of `byteOrder`.
    static void WriteRecord(const TurretPropertiesResource& record, int byteOrder, uint8_t* out);

    SpriteManager* spriteManager = nullptr;
    WeaponManager* weaponManager = nullptr;
    ExplosionManager* explosionManager = nullptr;
    SoundCategoryManager* soundCategoryManager = nullptr;
    ParticleManager* particleManager = nullptr;
    int32_t managerInitialized = 0;
    // Lent before Initialize: the weapons', explosions' and particles'
    // records the turrets name (without it, or without one of them, the
    // manager is not made ready).
    const WorldTables* tables = nullptr;

private:
    bool ResolveRecord(TurretPropertiesResource* record, TurretImages* images) const;
    // Counts the records with data that pass; true when all of them do.
    template <typename Passes>
    bool CountPassing(uint32_t* count, Passes passes) const;

    std::array<TurretImages, TurretLayout::kCapacity> images{};
};
