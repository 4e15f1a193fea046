/*
 * Bundles what the air barriers need over a scenario's life into one constant record of callbacks:
 * readying the global manager, linking it to the world's tables, reading, updating references and
 * deleting by ID range.
 */
#include "RecordFamilies.h"

#include "RecordFamilyList.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "WorldTables.h"

namespace {

constexpr RecordDeletion kDeletions[] = {
    {"Deleting air barrier resources.",
     [](uint32_t first, uint32_t last) { return airBarrierManager.DeleteResources(first, last); },
     1000,
     1100},
};

} // namespace

constinit const RecordFamily record_families::AirBarriers = {
    .name = "air barriers",
    .initializeRank = 200,
    .initialize = [] { airBarrierManager.Initialize(); },
    .install =
        [](WorldTables& tables) {
            tables.records.airBarriers = &airBarrierManager;
            // The manager keeps the address, not a copy, so the tables must stay alive as long as
            // it uses them.
            airBarrierManager.tables = &tables;
        },
    .read = [](World&) { return ReadScenarioAirBarriers(); },
    .loadText = "air barrier records read...",
    .referencesRank = 160,
    .updateReferences = [] { airBarrierManager.UpdateExternalReferences(); },
    .deletions = kDeletions,
};
