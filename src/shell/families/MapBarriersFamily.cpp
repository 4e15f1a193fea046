/*
 * Gives the map barrier records their callbacks for readying, linking, reading, updating
 * references and deleting, on the global mapBarrierManager.
 */
#include "RecordFamilies.h"

#include "RecordFamilyList.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "WorldTables.h"

namespace {

// These IDs are those of the barrier records; the map barrier layers have their own range, 110000
// to 110100, under another manager in the background maps family.
constexpr RecordDeletion kDeletions[] = {
    {"Deleting map barrier resources.",
     [](uint32_t first, uint32_t last) { return mapBarrierManager.DeleteResources(first, last); },
     1000,
     1100},
};

} // namespace

constinit const RecordFamily record_families::MapBarriers = {
    .name = "map barriers",
    .initializeRank = 210,
    .initialize = [] { mapBarrierManager.Initialize(); },
    .install =
        [](WorldTables& tables) {
            tables.records.mapBarriers = &mapBarrierManager;
            mapBarrierManager.tables = &tables;
        },
    .read = [](World&) { return ReadScenarioMapBarriers(); },
    .loadText = "map barrier records read...",
    .referencesRank = 170,
    .updateReferences = [] { mapBarrierManager.UpdateExternalReferences(); },
    .deletions = kDeletions,
};
