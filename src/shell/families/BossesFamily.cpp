/*
 * Gathers the bosses' start-up, table linking, reading, reference update and deletion into one
 * constant record that works on the global bossManager.
 */
#include "RecordFamilies.h"

#include "RecordFamilyList.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "WorldTables.h"

namespace {

// The range ends at 1050, so a boss given a higher ID would lie outside it and the bound would
// have to grow too.
constexpr RecordDeletion kDeletions[] = {
    {"Deleting boss resources.",
     [](uint32_t first, uint32_t last) { return bossManager.DeleteResources(first, last); },
     1000,
     1050},
};

} // namespace

constinit const RecordFamily record_families::Bosses = {
    .name = "bosses",
    .initializeRank = 90,
    .initialize = [] { bossManager.Initialize(); },
    .install =
        [](WorldTables& tables) {
            tables.records.bosses = &bossManager;
            bossManager.tables = &tables;
        },
    .read = [](World&) { return ReadScenarioBosses(); },
    .loadText = "boss records read...",
    .referencesRank = 190,
    .updateReferences = [] { bossManager.UpdateExternalReferences(); },
    .deletions = kDeletions,
};
