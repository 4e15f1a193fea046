/*
 * Ties the global carrierManager to the steps of a scenario's life: readying, linking to the
 * tables, reading, updating references and deleting.
 */
#include "RecordFamilies.h"

#include "RecordFamilyList.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "WorldTables.h"

namespace {

constexpr RecordDeletion kDeletions[] = {
    {"Deleting carrier resources.",
     [](uint32_t first, uint32_t last) { return carrierManager.DeleteResources(first, last); },
     1000,
     1025},
};

} // namespace

// The two ranks are independent: carriers stand above bosses for initializing (120 against 90) but
// below them for updating references (180 against 190).
constinit const RecordFamily record_families::Carriers = {
    .name = "carriers",
    .initializeRank = 120,
    .initialize = [] { carrierManager.Initialize(); },
    .install =
        [](WorldTables& tables) {
            tables.records.carriers = &carrierManager;
            carrierManager.tables = &tables;
        },
    .read = [](World&) { return ReadScenarioCarriers(); },
    .loadText = "carrier records read...",
    .referencesRank = 180,
    .updateReferences = [] { carrierManager.UpdateExternalReferences(); },
    .deletions = kDeletions,
};
