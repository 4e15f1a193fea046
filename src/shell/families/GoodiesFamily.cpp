/*
 * Packs the goodies' handling into one constant record whose callbacks ready, link, read,
 * cross-reference and delete through the global goodyManager.
 */
#include "RecordFamilies.h"

#include "RecordFamilyList.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "WorldTables.h"

namespace {

constexpr RecordDeletion kDeletions[] = {
    {"Deleting goody resources.",
     [](uint32_t first, uint32_t last) { return goodyManager.DeleteResources(first, last); },
     1000,
     1100},
};

} // namespace

// With constinit the compiler refuses an initializer that needs run-time code, so the record is
// complete before any dynamic initialization can look at it.
constinit const RecordFamily record_families::Goodies = {
    .name = "goodies",
    .initializeRank = 60,
    .initialize = [] { goodyManager.Initialize(); },
    .install =
        [](WorldTables& tables) {
            tables.records.goodies = &goodyManager;
            goodyManager.tables = &tables;
        },
    .read = [](World&) { return ReadScenarioGoodies(); },
    .loadText = "goody records read...",
    .referencesRank = 40,
    .updateReferences = [] { goodyManager.UpdateExternalReferences(); },
    .deletions = kDeletions,
};
