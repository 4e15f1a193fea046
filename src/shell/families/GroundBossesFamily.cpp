/*
 * Presents the ground bosses as a record family of their own, with separate callbacks, ranks and
 * manager from those of the bosses and snake bosses.
 */
#include "RecordFamilies.h"

#include "RecordFamilyList.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "WorldTables.h"

namespace {

// The same 1000 to 1100 serves the snake bosses too; the manager called, not the number, decides
// which kind of record is deleted.
constexpr RecordDeletion kDeletions[] = {
    {"Deleting ground boss resources.",
     [](uint32_t first, uint32_t last) { return groundBossManager.DeleteResources(first, last); },
     1000,
     1100},
};

} // namespace

constinit const RecordFamily record_families::GroundBosses = {
    .name = "ground bosses",
    .initializeRank = 100,
    .initialize = [] { groundBossManager.Initialize(); },
    .install =
        [](WorldTables& tables) {
            tables.records.groundBosses = &groundBossManager;
            groundBossManager.tables = &tables;
        },
    .read = [](World&) { return ReadScenarioGroundBosses(); },
    .loadText = "ground boss records read...",
    .referencesRank = 200,
    .updateReferences = [] { groundBossManager.UpdateExternalReferences(); },
    .deletions = kDeletions,
};
