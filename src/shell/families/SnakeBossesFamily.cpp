/*
 * Joins the snake bosses' manager to the scenario steps through one constant record: readying,
 * table linking, reading, updating references and deletion by range.
 */
#include "RecordFamilies.h"

#include "RecordFamilyList.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "WorldTables.h"

namespace {

constexpr RecordDeletion kDeletions[] = {
    {"Deleting snake boss resources.",
     [](uint32_t first, uint32_t last) { return snakeBossManager.DeleteResources(first, last); },
     1000,
     1100},
};

} // namespace

constinit const RecordFamily record_families::SnakeBosses = {
    .name = "snake bosses",
    .initializeRank = 110,
    .initialize = [] { snakeBossManager.Initialize(); },
    .install =
        [](WorldTables& tables) {
            tables.records.snakeBosses = &snakeBossManager;
            // The manager holds a plain pointer to the caller's tables, so install has to run
            // again if the world's tables are ever a different object.
            snakeBossManager.tables = &tables;
        },
    .read = [](World&) { return ReadScenarioSnakeBosses(); },
    .loadText = "snake boss records read...",
    .referencesRank = 210,
    .updateReferences = [] { snakeBossManager.UpdateExternalReferences(); },
    .deletions = kDeletions,
};
