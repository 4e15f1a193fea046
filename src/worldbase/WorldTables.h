// The read-only side of the world: what the families read of a game and never
// change. The shell owns the program's table and hands it to its world when
// the world is made (`World::tables`) and to every pool once at start-up (each
// pool lends it to the objects it makes); a test makes its own; the conversions are worked out again from the
// settings when a game begins (RefreshWorldTables), so a difficulty chosen
// between games reaches every family through the same place, and nothing
// writes the table while a game runs.
#pragma once

#include <cstdint>

class AirBarrierManager;
class BossManager;
class CarrierManager;
class DebrisManager;
class EmitterManager;
class ExplosionManager;
class CloudManager;
struct CombatStatistics;
class EnemyAircraftManager;
class EnemyHelicopterManager;
class EnemyRogueManager;
class GoodyManager;
class GroundBossManager;
class GroundUnitManager;
class ParticleManager;
class AircraftProgressionManager;
class AirBarrierLayerManager;
class AmbientSoundLayerManager;
class BackgroundLayerManager;
class BossLayerManager;
class ExtraLayerManager;
class GameLevelManager;
class GroundUnitLayerManager;
class MapBarrierLayerManager;
class MapManager;
class ParticleLayerManager;
class PlayerAircraftManager;
class TileLayerManager;
class TypeLayerManager;
class ProjectileManager;
class MapBarrierManager;
class TeleporterManager;
class SnakeBossManager;
class TentacleManager;
class TurretManager;
class WeaponManager;
struct WorldTables;

// The difficulty's and the graphical complexity's conversions of the values
// the object kinds take from their records, worked out once from the two
// settings. A setting outside its range (difficulty or complexity above 4)
// leaves the values it scales unchanged; so does a default-made table, whose
// settings are the first run's (difficulty 2, complexity 0).
struct WorldConversions
{
    static constexpr uint32_t kLevels = 5;

    uint32_t difficulty = 2;
    uint32_t graphicalComplexity = 0;
    double difficultyFactor = 1.0; // speeds, turning rates, distances
    double damageFactor = 1.0;     // hit points and damage amounts
    double complexityFactor = 1.0; // effect rates and counts

    // The one place the factors are chosen: speeds, turning rates and
    // distances x 0.8, 0.9, 1, 1.1, 1.2 and damage x 0.5, 0.75, 1, 1.25, 1.5
    // for difficulty 0 to 4; effect rates and counts x 1, 0.8, 0.6, 0.4, 0.2
    // for graphical complexity 0 to 4.
    static WorldConversions For(uint32_t difficulty, uint32_t graphicalComplexity);
    // The conversions of a table; without one, values stay as stored.
    static const WorldConversions& Of(const WorldTables* tables);

    double Velocity(double value) const { return value * difficultyFactor; }
    double AngularRate(double value) const { return value * difficultyFactor; }
    double Distance(double value) const { return value * difficultyFactor; }
    double Damage(double value) const { return value * damageFactor; }
    double Rate(double value) const { return value * complexityFactor; }
    // Counts: scaled, plus one half, truncated toward zero; unchanged when
    // the setting is out of range.
    long QuantityForDifficulty(long value) const;
    long Quantity(long value) const;
};

// The player's cheat settings, read live: the cheat screen and a loaded saved
// game set them. A missing one reads as 0.
struct WorldCheats
{
    const int32_t* weaponLevel = nullptr;        // 1 to 7: the starting weapon level
    const int32_t* weaponMode = nullptr;         // 0 to 2: the starting trigger mode
    const int32_t* shield = nullptr;             // 1: double shield, 2: no damage
    const int32_t* fuel = nullptr;               // 1: double fuel, 2: no burn
    const int32_t* specialMoves = nullptr;       // on: no maneuver cool-down
    const int32_t* shieldRegeneration = nullptr; // 1: the shield regenerates in flight at the parked rate
    const int32_t* fastRefuel = nullptr;         // 1: parked aircraft refuel twice as fast

    // The weapons' cheats: the damage of the player's shots and their refire.
    static constexpr int32_t kDoubleDamage = 1;
    static constexpr int32_t kOverwhelmingDamage = 2;
    const int32_t* weaponDamage = nullptr; // 1: double damage, 2: overwhelming damage
    const int32_t* rapidFire = nullptr;    // non-zero: the player's weapons refire after 0.01 s

    // The goodies' cheats: picked-up goodies count twice; goodies cannot be shot.
    const int32_t* doubleGoodies = nullptr;
    const int32_t* invincibleGoodies = nullptr;
    // The time a level allows: 0 normal, 1 double, 2 maximum.
    const int32_t* levelTime = nullptr;
};

// The pilots' statistics the player's aircraft count into, and the game's
// counts handed back to the shots and losses counted. None: counted on the
// aircraft only.
struct WorldStatistics
{
    // The running game's counts (the world's statistics).
    CombatStatistics* game = nullptr;
    // A shot of weapon slot 0, 1 or 2 (primary, secondary, tertiary).
    void (*countShot)(CombatStatistics* game, uint32_t slot) = nullptr;
    // A maneuver of PlayerAircraft::ManeuverCount (full roll to strafe).
    void (*countManeuver)(uint32_t maneuver) = nullptr;
    // The controlled aircraft was lost (shot down or out of fuel).
    void (*countLoss)(CombatStatistics* game) = nullptr;
};

// The scenario's record managers the families' pools read their kinds from
// (each scenario load fills them again in place), and through which the
// managers resolve the references of their records to each other. A pool or
// manager handed a table without a manager it needs cannot be made ready.
struct WorldRecords
{
    BossManager* bosses = nullptr;
    GroundUnitManager* groundUnits = nullptr;
    AirBarrierManager* airBarriers = nullptr;
    EnemyAircraftManager* enemyAircraft = nullptr;
    EnemyHelicopterManager* enemyHelicopters = nullptr;
    EnemyRogueManager* enemyRogues = nullptr;
    GroundBossManager* groundBosses = nullptr;
    SnakeBossManager* snakeBosses = nullptr;
    CarrierManager* carriers = nullptr;

    // The weapons', effects', turrets' and tentacles' record managers.
    WeaponManager* weapons = nullptr;
    EmitterManager* emitters = nullptr;
    ProjectileManager* projectiles = nullptr;
    ParticleManager* particles = nullptr;
    DebrisManager* debris = nullptr;
    ExplosionManager* explosions = nullptr;
    TurretManager* turrets = nullptr;
    TentacleManager* tentacles = nullptr;
    // The map barriers', pickups', levels' and maps' managers, and the map's
    // layer managers.
    MapBarrierManager* mapBarriers = nullptr;
    TeleporterManager* teleporters = nullptr;
    CloudManager* clouds = nullptr;
    GoodyManager* goodies = nullptr;

    // The player's aircraft's, the levels' and the maps' record managers, and
    // the map's layer managers. The aircraft plan holds only the plan: the
    // fleet it hands out is the world's (World::fleet).
    PlayerAircraftManager* playerAircraft = nullptr;
    AircraftProgressionManager* aircraftProgression = nullptr;
    GameLevelManager* levels = nullptr;
    MapManager* maps = nullptr;
    TypeLayerManager* typeLayers = nullptr;
    TileLayerManager* tileLayers = nullptr;
    BackgroundLayerManager* backgroundLayers = nullptr;
    ExtraLayerManager* extraLayers = nullptr;
    ParticleLayerManager* particleLayers = nullptr;
    AmbientSoundLayerManager* ambientSoundLayers = nullptr;
    GroundUnitLayerManager* groundUnitLayers = nullptr;
    AirBarrierLayerManager* airBarrierLayers = nullptr;
    MapBarrierLayerManager* mapBarrierLayers = nullptr;
    BossLayerManager* bossLayers = nullptr;
};

// Where the table's conversions are worked out from: the settings, which the
// start-up points at.
struct WorldTableSettings
{
    const uint32_t* difficulty = nullptr;
    const uint32_t* graphicalComplexity = nullptr;
};

struct WorldTables
{
    WorldTableSettings settings;
    WorldConversions conversions;
    // The level stage (0 before the first level, then 1 to 3): the level
    // set-up and the level script move it during a level, the enemy families
    // pick their per-stage values by it. Read live; none reads as 0.
    const int32_t* levelStage = nullptr;
    // The map detail (the settings' background complexity: 0 every ground
    // layer, 1 without the top one, 2 the bottom one only), read live by the
    // draw pass; none: every layer is drawn.
    const uint32_t* mapDetail = nullptr;
    WorldCheats cheats;
    WorldStatistics statistics;
    WorldRecords records;

    int32_t LevelStage() const { return levelStage != nullptr ? *levelStage : 0; }
    static int32_t Cheat(const int32_t* value) { return value != nullptr ? *value : 0; }
    // A record manager of `tables` (none without a table).
    template <class Manager>
    static Manager* Records(const WorldTables* tables, Manager* WorldRecords::*which)
    {
        return tables != nullptr ? tables->records.*which : nullptr;
    }
};

// Works the conversions out again from the settings the table points at
// (settings it has none of keep the first run's). Called when a game begins
// and when the settings are read or stored, never during a game.
void RefreshWorldTables(WorldTables& tables);
