/*
 * Puts the debris records' whole handling, from readying the manager to deleting a range of IDs,
 * behind one constant record of callbacks.
 */
#include "RecordFamilies.h"

#include "RecordFamilyList.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "WorldTables.h"

namespace {

constexpr RecordDeletion kDeletions[] = {
    {"Deleting debris resources.",
     [](uint32_t first, uint32_t last) { return debrisManager.DeleteResources(first, last); },
     1000,
     1100},
};

} // namespace

constinit const RecordFamily record_families::Debris = {
    .name = "debris",
    .initializeRank = 30,
    .initialize = [] { debrisManager.Initialize(); },
    .install =
        [](WorldTables& tables) {
            // Both directions are set together: the tables find the manager, and the manager finds
            // the other families through the tables it now points to.
            tables.records.debris = &debrisManager;
            debrisManager.tables = &tables;
        },
    .read = [](World&) { return ReadScenarioDebris(); },
    .loadText = "debris records read...",
    .referencesRank = 20,
    .updateReferences = [] { debrisManager.UpdateExternalReferences(); },
    .deletions = kDeletions,
};
