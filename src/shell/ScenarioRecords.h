// The scenario's record managers: the shell owns them, the scenario load fills
// them, and the world's table points at them, through which the families and
// the other managers reach them. Nothing but the shell (and tests standing in
// for it) names these objects.
#pragma once

#include "AirBarrierManager.h"
#include "AircraftProgressionManager.h"
#include "BossManager.h"
#include "CarrierManager.h"
#include "EmitterManager.h"
#include "CloudManager.h"
#include "DebrisManager.h"
#include "EnemyAircraftManager.h"
#include "ExplosionManager.h"
#include "EnemyHelicopterManager.h"
#include "EnemyRogueManager.h"
#include "GameLevelManager.h"
#include "GoodyManager.h"
#include "GroundBossManager.h"
#include "GroundUnitManager.h"
#include "MapBarrierManager.h"
#include "MapManager.h"
#include "ParticleManager.h"
#include "PlayerAircraftManager.h"
#include "ProjectileManager.h"
#include "SnakeBossManager.h"
#include "TentacleManager.h"
#include "TeleporterManager.h"
#include "TurretManager.h"
#include "WeaponManager.h"
#include "TypeLayerManager.h"
#include "TileLayerManager.h"
#include "BackgroundLayerManager.h"
#include "ExtraLayerManager.h"
#include "ParticleLayerManager.h"
#include "AmbientSoundLayerManager.h"
#include "GroundUnitLayerManager.h"
#include "AirBarrierLayerManager.h"
#include "MapBarrierLayerManager.h"
#include "BossLayerManager.h"

struct WorldTables;

extern EnemyAircraftManager enemyAircraftManager;
extern EnemyHelicopterManager enemyHelicopterManager;
extern EnemyRogueManager enemyRogueManager;
extern BossManager bossManager;
extern GroundBossManager groundBossManager;
extern SnakeBossManager snakeBossManager;
extern CarrierManager carrierManager;

// The weapons', effects', turrets' and tentacles' record managers.
extern EmitterManager emitterManager;
extern TentacleManager tentacleManager;
// The ground units', air and map barriers', pickups', levels' and maps'
// managers.
extern GroundUnitManager groundUnitManager;
extern AirBarrierManager airBarrierManager;
extern MapBarrierManager mapBarrierManager;
extern TeleporterManager teleporterManager;
extern CloudManager cloudManager;
extern GoodyManager goodyManager;

// The player's aircraft's, the levels' and the maps' record managers, and the
// map's layer managers.
extern PlayerAircraftManager playerAircraftManager;
extern AircraftProgressionManager aircraftProgressionManager;
extern GameLevelManager gameLevelManager;
extern MapManager mapManager;
extern TypeLayerManager typeLayerManager;
extern TileLayerManager tileLayerManager;
extern BackgroundLayerManager backgroundLayerManager;
extern ExtraLayerManager extraLayerManager;
extern ParticleLayerManager particleLayerManager;
extern AmbientSoundLayerManager ambientSoundLayerManager;
extern GroundUnitLayerManager groundUnitLayerManager;
extern AirBarrierLayerManager airBarrierLayerManager;
extern MapBarrierLayerManager mapBarrierLayerManager;
extern BossLayerManager bossLayerManager;
// The weapons' and effects' record managers the families read through the
// table (the emitters' and tentacles' are above).
extern DebrisManager debrisManager;
extern ProjectileManager projectileManager;
extern ParticleManager particleManager;
extern ExplosionManager explosionManager;
extern WeaponManager weaponManager;
extern TurretManager turretManager;

// Points the table's records at the shell's managers and lends the table to
// every manager that resolves the references of its records through it (before
// their Initialize): each record family's row (RecordFamilies.h) installs its
// own. The start-up calls it once, for the world's table, and
// lends the table itself to the world's placement layers that read their kinds
// through it.
void InstallScenarioRecords(WorldTables& tables);

// The program's read-only table (ProgramTables.cpp): the shell points it at
// the settings and these managers, and hands it to the program's world when
// the world is made and to every pool at start-up.
extern WorldTables worldTables;
