/*
 * Holds the enemy aircraft's steps as callbacks on the global enemyAircraftManager, from readying
 * and table linking through reading and reference updating to deletion.
 */
#include "RecordFamilies.h"

#include "RecordFamilyList.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "WorldTables.h"

namespace {

// The bounds 1000 and 1250 belong to this manager alone; other families reuse the same numbers
// without conflict, since each deletion goes to its own manager.
constexpr RecordDeletion kDeletions[] = {
    {"Deleting enemy aircraft resources.",
     [](uint32_t first, uint32_t last) { return enemyAircraftManager.DeleteResources(first, last); },
     1000,
     1250},
};

} // namespace

constinit const RecordFamily record_families::EnemyAircraft = {
    .name = "enemy aircraft",
    .initializeRank = 150,
    .initialize = [] { enemyAircraftManager.Initialize(); },
    .install =
        [](WorldTables& tables) {
            tables.records.enemyAircraft = &enemyAircraftManager;
            enemyAircraftManager.tables = &tables;
        },
    .read = [](World&) { return ReadScenarioEnemyAircraft(); },
    .loadText = "enemy aircraft records read...",
    .referencesRank = 120,
    .updateReferences = [] { enemyAircraftManager.UpdateExternalReferences(); },
    .deletions = kDeletions,
};
