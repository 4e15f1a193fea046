#include "ScenarioRecords.h"

#include "AirBarrierLayerManager.h"
#include "ExplosionManager.h"
#include "GameLevelManager.h"
#include "GroundUnitLayerManager.h"
#include "MapBarrierLayerManager.h"
#include "GroundUnitManager.h"
#include "MapBarrierManager.h"
#include "ParticleLayer.h"
#include "WeaponManager.h"
#include "WorldTables.h"

EnemyAircraftManager enemyAircraftManager;
EnemyHelicopterManager enemyHelicopterManager;
EnemyRogueManager enemyRogueManager;
BossManager bossManager;
GroundBossManager groundBossManager;
SnakeBossManager snakeBossManager;
CarrierManager carrierManager;

// The weapons', effects', turrets' and tentacles' record managers.
EmitterManager emitterManager;
TentacleManager tentacleManager;
GroundUnitManager groundUnitManager;
AirBarrierManager airBarrierManager;
MapBarrierManager mapBarrierManager;
TeleporterManager teleporterManager;
CloudManager cloudManager;
GoodyManager goodyManager;

// The player's aircraft's, the levels' and the maps' record managers, and the
// map's layer managers.
PlayerAircraftManager playerAircraftManager;
AircraftProgressionManager aircraftProgressionManager;
GameLevelManager gameLevelManager;
MapManager mapManager;
TypeLayerManager typeLayerManager;
TileLayerManager tileLayerManager;
BackgroundLayerManager backgroundLayerManager;
ExtraLayerManager extraLayerManager;
ParticleLayerManager particleLayerManager;
AmbientSoundLayerManager ambientSoundLayerManager;
GroundUnitLayerManager groundUnitLayerManager;
AirBarrierLayerManager airBarrierLayerManager;
MapBarrierLayerManager mapBarrierLayerManager;
BossLayerManager bossLayerManager;
// The weapons' and effects' record managers the families read through the
// table (the emitters' and tentacles' are above).
DebrisManager debrisManager;
ProjectileManager projectileManager;
ParticleManager particleManager;
ExplosionManager explosionManager;
WeaponManager weaponManager;
TurretManager turretManager;

void InstallScenarioRecords(WorldTables& tables)
{
    WorldRecords& r = tables.records;
    r.bosses = &bossManager;
    r.groundUnits = &groundUnitManager;
    r.airBarriers = &airBarrierManager;
    r.enemyAircraft = &enemyAircraftManager;
    r.enemyHelicopters = &enemyHelicopterManager;
    r.enemyRogues = &enemyRogueManager;
    r.groundBosses = &groundBossManager;
    r.snakeBosses = &snakeBossManager;
    r.carriers = &carrierManager;

    bossManager.tables = &tables;
    groundUnitManager.tables = &tables;
    airBarrierManager.tables = &tables;
    groundBossManager.tables = &tables;
    snakeBossManager.tables = &tables;
    carrierManager.tables = &tables;
    mapBarrierManager.tables = &tables;
    gameLevelManager.tables = &tables;

    // The weapons', effects', turrets' and tentacles' record managers.
    r.tentacles = &tentacleManager;
    // The map barriers', pickups', levels' and maps' managers and the map's
    // layer managers.
    r.mapBarriers = &mapBarrierManager;
    r.teleporters = &teleporterManager;
    r.clouds = &cloudManager;
    r.goodies = &goodyManager;
    // The layers whose placements name these kinds list them through the table.
    groundUnitLayerManager.tables = &tables;
    airBarrierLayerManager.tables = &tables;
    mapBarrierLayerManager.tables = &tables;
    r.emitters = &emitterManager;
    weaponManager.tables = &tables;

    // The player's aircraft's, the levels' and the maps' record managers, the
    // map's layer managers, and the managers that find them through the table.
    r.playerAircraft = &playerAircraftManager;
    r.aircraftProgression = &aircraftProgressionManager;
    r.levels = &gameLevelManager;
    r.maps = &mapManager;
    r.typeLayers = &typeLayerManager;
    r.tileLayers = &tileLayerManager;
    r.backgroundLayers = &backgroundLayerManager;
    r.extraLayers = &extraLayerManager;
    r.particleLayers = &particleLayerManager;
    r.ambientSoundLayers = &ambientSoundLayerManager;
    r.groundUnitLayers = &groundUnitLayerManager;
    r.airBarrierLayers = &airBarrierLayerManager;
    r.mapBarrierLayers = &mapBarrierLayerManager;
    r.bossLayers = &bossLayerManager;
    mapManager.tables = &tables;
    goodyManager.tables = &tables;
    // The weapons' and effects' record managers the families read through the
    // table, and the managers that resolve their records' references through it.
    r.debris = &debrisManager;
    explosionManager.tables = &tables;
    r.projectiles = &projectileManager;
    projectileManager.tables = &tables;
    emitterManager.tables = &tables;
    r.particles = &particleManager;
    r.explosions = &explosionManager;
    r.weapons = &weaponManager;
    r.turrets = &turretManager;
    // The managers and the layer that reach the particles', explosions',
    // weapons' or turrets' records through the table.
    debrisManager.tables = &tables;
    turretManager.tables = &tables;
    tentacleManager.tables = &tables;
    teleporterManager.tables = &tables;
    playerAircraftManager.tables = &tables;
    enemyAircraftManager.tables = &tables;
    enemyHelicopterManager.tables = &tables;
    enemyRogueManager.tables = &tables;
}
