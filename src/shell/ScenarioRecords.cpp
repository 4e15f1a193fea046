#include "ScenarioRecords.h"

#include "AirBarrierManager.h"
#include "BossManager.h"
#include "CarrierManager.h"
#include "GameLevelManager.h"
#include "GroundBossManager.h"
#include "GroundUnitManager.h"
#include "MapBarrierManager.h"
#include "SnakeBossManager.h"
#include "WorldTables.h"

EnemyAircraftManager enemyAircraftManager;
EnemyHelicopterManager enemyHelicopterManager;
EnemyRogueManager enemyRogueManager;

void InstallScenarioRecords(WorldTables& tables)
{
    WorldRecords& r = tables.records;
    r.bosses = &bossManager;
    r.groundUnits = &groundUnitManager;
    r.airBarriers = &airBarrierManager;
    r.enemyAircraft = &enemyAircraftManager;
    r.enemyHelicopters = &enemyHelicopterManager;
    r.enemyRogues = &enemyRogueManager;

    bossManager.tables = &tables;
    groundUnitManager.tables = &tables;
    airBarrierManager.tables = &tables;
    groundBossManager.tables = &tables;
    snakeBossManager.tables = &tables;
    carrierManager.tables = &tables;
    mapBarrierManager.tables = &tables;
    gameLevelManager.tables = &tables;
}
