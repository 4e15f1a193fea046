#include "ScenarioRecords.h"

#include "AirBarrierManager.h"
#include "GameLevelManager.h"
#include "GroundUnitManager.h"
#include "MapBarrierManager.h"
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
    r.emitters = &emitterManager;
    weaponManager.tables = &tables;
}
