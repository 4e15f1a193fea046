// The data manager of a scenario's level records ('GLVL' 1000 to 1050) and
// the keeper of its level progression ('LVLS' 1000).
//
// The game level step of a scenario load reads every level record (checking
// its versioned header, resizing a record of the wrong size, converting its
// byte order), reads the progression, resolves every resource ID a level
// names into the index of that resource in its own manager and corrects the
// values of each record. The game control finds a level's record through the
// progression; the briefing resolves the references again once the level's
// own resources are loaded. The remaining operations serve an editing tool.
//
// The shell owns the one instance (ScenarioRecords.h); the game control and
// the screens reach it through the world's table (`WorldRecords::levels`).
// The records are kept in the host's byte order, each at least the size of a
// level record.
#pragma once

#include <cstdint>

#include "GameLevelRecords.h"
#include "MString.h"
#include "ResourceManager.h"

class BossManager;
class CarrierManager;
class CloudManager;
class EnemyAircraftManager;
class EnemyHelicopterManager;
class EnemyRogueManager;
class GoodyManager;
class GroundBossManager;
class MFile;
class MPath;
class MResource;
class MResourceFile;
class MapManager;
class SnakeBossManager;
class SoundCategoryManager;
class SoundEffectManager;
class SpriteManager;
class TeleporterManager;
struct WorldTables;

class GameLevelManager : public ResourceManager
{
public:
    static constexpr uint32_t kNone = GameLevelLayout::kNone;
    static constexpr uint32_t kRecordSize = sizeof(GameLevelPropertiesResource);
    static constexpr uint32_t kProgressionSize = sizeof(GameLevelProgressionResource);

    GameLevelManager();
    ~GameLevelManager();
    GameLevelManager(const GameLevelManager&) = delete;
    GameLevelManager& operator=(const GameLevelManager&) = delete;

    // Binds the fourteen managers the records refer to and makes the default progression.
    bool Initialize();
    // The world's table whose record managers the references resolve through, set before Initialize.
    const WorldTables* tables = nullptr;
    // Reads the progression and every level record of the open scenario file.
    bool ReadGameLevelResources(MResourceFile* file, ProgressCallback progress);
    // Resolves every reference of every level record and of the progression;
    // false when any lookup failed (the records stay loaded either way).
    bool UpdateExternalReferences();

    // Per record (by index): byte order, value corrections, version upgrade.
    bool FlipNecessaryBytes(uint32_t index);
    bool ValidateGameLevelProperties(uint32_t index);
    bool UpdateGameLevelResource(uint32_t index);

    // Editing operations.
    uint32_t CreateNewDefaultGameLevel(const MString* name);
    bool InitializeFromResource(MResource* resource, uint32_t* outID);
    void TranslateResourceIDs(MResource* resource);
    bool DoesResourceAlreadyExist(const MResource* resource, uint32_t* outID) const;

    // Consistency checks: a verdict, and a count through `count`.
    bool StatusLevelsHaveLevels(uint32_t* count) const;
    bool StatusLevelsHaveLevelNames(uint32_t* count) const;
    bool StatusLevelsHaveBackgroundMaps(uint32_t* count) const;
    bool StatusLevelsHaveEnemyAircraft(uint32_t* count) const;
    bool StatusLevelsHaveEnemyHelicopters(uint32_t* count) const;
    bool StatusLevelsHaveGoodies(uint32_t* count) const;
    bool StatusLevelsHaveComponents(uint32_t* count) const;
    bool StatusLevelsHaveCarriers(uint32_t* count) const;
    bool StatusLevelsHaveTimeBonus(uint32_t* count) const;

    // The progression.
    void CreateNewDefaultGameLevelProgression();
    bool FlipProgressionPropertiesBytes();
    bool SaveGameLevelProgressionPropertiesResource(MResourceFile* file);
    bool ExportGameLevelProgressionPropertiesResource(const char* label, MPath* folder, MFile* listing);

    // The level record at `index` (null beyond the table or without data).
    GameLevelPropertiesResource* GetGameLevel(uint32_t index) const;

    int32_t managerInitialized = 0;
    MapManager* mapManager = nullptr;
    SpriteManager* spriteManager = nullptr;
    EnemyAircraftManager* enemyAircraftManager = nullptr;
    EnemyHelicopterManager* enemyHelicopterManager = nullptr;
    GoodyManager* goodyManager = nullptr;
    TeleporterManager* teleporterManager = nullptr;
    CloudManager* cloudManager = nullptr;
    EnemyRogueManager* enemyRogueManager = nullptr;
    BossManager* bossManager = nullptr;
    GroundBossManager* groundBossManager = nullptr;
    SnakeBossManager* snakeBossManager = nullptr;
    CarrierManager* carrierManager = nullptr;
    SoundEffectManager* soundEffectManager = nullptr;
    SoundCategoryManager* soundCategoryManager = nullptr;
    GameLevelProgressionResource progression = {};

private:
    enum class Kind
    {
        map, sprite, enemyAircraft, enemyHelicopter, goody, teleporter, cloud, enemyRogue, boss, groundBoss,
        snakeBoss, carrier, soundEffect, soundCategory
    };
    // The index of `id` in the manager of `kind`; false when it holds no such record.
    bool FindIndex(Kind kind, uint32_t id, uint32_t* index) const;
    // Resolves `slots` IDs into their index slots; returns the number of IDs
    // that are not none and clears `allFound` on a failed lookup.
    uint32_t ResolveSlots(Kind kind, const uint32_t* ids, uint32_t* indexes, uint32_t slots, const char* message,
                          bool* allFound) const;
    void ResolveLevel(GameLevelPropertiesResource* level, bool* allFound) const;
    bool ResolveProgression();
    // Logs and refuses an index without a record or data.
    MResource* CheckedResource(uint32_t index) const;
    // The same, also refusing a record shorter than a level record.
    GameLevelPropertiesResource* CheckedLevel(uint32_t index) const;
    // Makes the progression into a record and hands it to `hand`; false,
    // after the failure's log line, when it cannot be made or `hand` refuses it.
    template <typename Hand>
    bool HandOverProgression(Hand hand) const;
    // Counts the records for which `qualifies` holds; true when all do.
    template <typename Test>
    bool CountLevels(uint32_t* count, Test qualifies) const;
};
