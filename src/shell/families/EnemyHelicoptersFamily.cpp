/*
 * Collects the enemy helicopters' callbacks in one constant record, so that readying, linking,
 * reading, updating references and deleting can be driven without naming their manager.
 */
#include "RecordFamilies.h"

#include "RecordFamilyList.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "WorldTables.h"

namespace {

constexpr RecordDeletion kDeletions[] = {
    {"Deleting enemy helicopter resources.",
     [](uint32_t first, uint32_t last) { return enemyHelicopterManager.DeleteResources(first, last); },
     1000,
     1100},
};

} // namespace

// The read callback takes a World to fit the common signature but leaves it unused; the records
// reach the world through the tables set in install.
constinit const RecordFamily record_families::EnemyHelicopters = {
    .name = "enemy helicopters",
    .initializeRank = 160,
    .initialize = [] { enemyHelicopterManager.Initialize(); },
    .install =
        [](WorldTables& tables) {
            tables.records.enemyHelicopters = &enemyHelicopterManager;
            enemyHelicopterManager.tables = &tables;
        },
    .read = [](World&) { return ReadScenarioEnemyHelicopters(); },
    .loadText = "enemy helicopter records read...",
    .referencesRank = 140,
    .updateReferences = [] { enemyHelicopterManager.UpdateExternalReferences(); },
    .deletions = kDeletions,
};
