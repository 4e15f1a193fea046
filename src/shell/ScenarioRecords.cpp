#include "ScenarioRecords.h"

#include "AirBarrierLayerManager.h"
#include "ExplosionManager.h"
#include "GameLevelManager.h"
#include "GroundUnitLayerManager.h"
#include "MapBarrierLayerManager.h"
#include "GroundUnitManager.h"
#include "MapBarrierManager.h"
#include "ParticleLayer.h"
#include "RecordFamilies.h"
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
    for (const RecordFamily& family : RecordFamilies())
        if (family.install != nullptr)
            family.install(tables);
}
