// The data manager of the ground boss records ('EGBS' 1000 to 1100, room for 100).
//
// The ground boss step of a scenario load reads every record (checking its
// versioned header and its exact length, converting its byte order by the
// record's field table), resolves the sprite, turret, tentacle, explosion,
// particle, aircraft, sound, goody and boss references of each record
// whatever its flags say, recounts the turrets, tentacles and details that
// resolved, and applies the validation rules. The loaded sprites are kept
// beside the records (GetGroundBossImages), never in the record's words.
// The snake bosses are read after the ground bosses, so their references
// resolve from the later passes of UpdateExternalReferences on.
//
// The shell owns the one instance (ScenarioRecords.h); the families reach it
// through the world's table (`WorldRecords`).
#pragma once

#include <array>
#include <cstdint>

#include "GroundBossPropertiesResource.h"
#include "MString.h"
#include "ResourceManager.h"

class BossManager;
class EnemyAircraftManager;
class ExplosionManager;
class GoodyManager;
class MResource;
class MResourceFile;
class ParticleManager;
class SnakeBossManager;
class SoundCategoryManager;
class SpriteManager;
class TentacleManager;
class TurretManager;
struct WorldTables;

class GroundBossManager : public ResourceManager
{
public:
    static constexpr uint32_t kNone = GroundBossLayout::kNone;
    static constexpr uint32_t kRecordSize = sizeof(GroundBossPropertiesResource);

    GroundBossManager();
    ~GroundBossManager();
    GroundBossManager(const GroundBossManager&) = delete;
    GroundBossManager& operator=(const GroundBossManager&) = delete;

    // Binds the ten managers the records refer to and sets up the table.
    bool Initialize();
    // The world's table whose record managers the references resolve through, set before Initialize.
    const WorldTables* tables = nullptr;
    // Reads the scenario's records from the open container.
    bool ReadGroundBossResources(MResourceFile* file, ResourceManager::ProgressCallback callback);
    // The same without resolving the records' references: a ground boss
    // names bosses and snake bosses, which a scenario load reads after it;
    // that load resolves the references itself once they are read, so no
    // reference that exists is logged as missing in between.
    bool ReadGroundBossResourcesUnresolved(MResourceFile* file, ResourceManager::ProgressCallback callback);

    // The steps of the reader, by table index.
    bool UpdateGroundBossResource(uint32_t index);
    // Converts the record's own fields by the current byte order (the reader
    // does this itself through the field table; kept for records copied in by hand).
    bool FlipNecessaryBytes(uint32_t index);
    // True when it changed a field.
    bool ValidateGroundBossProperties(uint32_t index);
    bool UpdateExternalReferences();

    // Editing operations.
    uint32_t CreateNewDefaultGroundBoss(const MString& description);
    bool DoesResourceAlreadyExist(const MResource* candidate, uint32_t* foundID) const;
    bool InitializeFromResource(MResource* resource, uint32_t* newID);
    // Renumbers the references of a record being merged into another file.
    void TranslateResourceIDs(MResource* resource) const;
    // Lists in the level's resource list what the ground boss with that ID needs.
    void AddResourceListInfo(uint32_t level, uint32_t groundBossID) const;

    // The editor's consistency checks: true when every record passes; the
    // number that pass goes to `count` (when not null).
    bool StatusGroundBossesHaveImages(uint32_t* count) const;
    bool StatusGroundBossesHaveTurretsOrTentacles(uint32_t* count) const;
    bool StatusGroundBossesHaveTurretOrTentacleWeapons(uint32_t* count) const;
    bool StatusGroundBossesHaveTurrets(uint32_t* count) const;
    bool StatusGroundBossesHaveTurretWeapons(uint32_t* count) const;
    bool StatusGroundBossesHaveTentacles(uint32_t* count) const;
    bool StatusGroundBossesHaveTentacleWeapons(uint32_t* count) const;
    bool StatusGroundBossesHaveImpactExplosions(uint32_t* count) const;
    bool StatusGroundBossesHaveDeathExplosions(uint32_t* count) const;
    bool StatusGroundBossesHaveCollisionCircles(uint32_t* count) const;
    bool StatusGroundBossesHaveDestructionScore(uint32_t* count) const;
    bool StatusGroundBossesHaveAwarenessDistance(uint32_t* count) const;

    // The record at a table index, in host order; null when there is none of the full size.
    GroundBossPropertiesResource* GetGroundBossRecord(uint32_t index) const;
    // The loaded sprites of the record at a table index; all null for a bad index.
    const GroundBossImages* GetGroundBossImages(uint32_t index) const;

    // The record's bytes as stored in a container of `byteOrder`.
    static void WriteRecord(const GroundBossPropertiesResource& record, int byteOrder, uint8_t* out);

    SpriteManager* spriteManager = nullptr;
    TurretManager* turretManager = nullptr;
    TentacleManager* tentacleManager = nullptr;
    ExplosionManager* explosionManager = nullptr;
    EnemyAircraftManager* enemyAircraftManager = nullptr;
    ParticleManager* particleManager = nullptr;
    SoundCategoryManager* soundCategoryManager = nullptr;
    GoodyManager* goodyManager = nullptr;
    BossManager* bossManager = nullptr;
    SnakeBossManager* snakeBossManager = nullptr;
    int32_t managerInitialized = 0;

private:
    // The reading of both readers above.
    bool ReadRecords(MResourceFile* file, ResourceManager::ProgressCallback callback, bool resolveReferences);
    bool ResolveRecord(GroundBossPropertiesResource* record, GroundBossImages* images) const;
    // Whether the boss has turrets (tentacles) and every used one that
    // resolved carries a weapon (a tip turret).
    bool HasTurretWeapons(const GroundBossPropertiesResource& record) const;
    bool HasTentacleWeapons(const GroundBossPropertiesResource& record) const;
    template <typename Passes>
    bool Status(Passes passes, uint32_t* count) const;

    std::array<GroundBossImages, GroundBossLayout::kCapacity> images{};
};
