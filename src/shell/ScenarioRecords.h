// The scenario's record managers: the shell owns them, the scenario load fills
// them, and the world's table points at them, through which the families and
// the other managers reach them. Nothing but the shell (and tests standing in
// for it) names these objects.
#pragma once

#include "AirBarrierManager.h"
#include "BossManager.h"
#include "CarrierManager.h"
#include "EmitterManager.h"
#include "CloudManager.h"
#include "EnemyAircraftManager.h"
#include "EnemyHelicopterManager.h"
#include "EnemyRogueManager.h"
#include "GoodyManager.h"
#include "GroundBossManager.h"
#include "GroundUnitManager.h"
#include "MapBarrierManager.h"
#include "SnakeBossManager.h"
#include "TentacleManager.h"
#include "TeleporterManager.h"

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

// Points the table's records at the shell's managers and lends the table to
// every manager that resolves the references of its records through it (before
// their Initialize), and to the placement layers that read their kinds through
// it. The start-up calls it once, for the world's table.
void InstallScenarioRecords(WorldTables& tables);
