/*
 * Carries the ground unit records through a scenario by way of callbacks on groundUnitManager:
 * ready, link, read, update references and delete.
 */
#include "RecordFamilies.h"

#include "RecordFamilyList.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "WorldTables.h"

namespace {

constexpr RecordDeletion kDeletions[] = {
    {"Deleting ground unit resources.",
     [](uint32_t first, uint32_t last) { return groundUnitManager.DeleteResources(first, last); },
     1000,
     1100},
};

} // namespace

constinit const RecordFamily record_families::GroundUnits = {
    .name = "ground units",
    .initializeRank = 190,
    .initialize = [] { groundUnitManager.Initialize(); },
    .install =
        [](WorldTables& tables) {
            // This publishes the unit kinds; their placements on a map belong to
            // groundUnitLayerManager, which is installed with the background maps and has its own
            // table entry.
            tables.records.groundUnits = &groundUnitManager;
            groundUnitManager.tables = &tables;
        },
    .read = [](World&) { return ReadScenarioGroundUnits(); },
    .loadText = "ground unit records read...",
    .referencesRank = 150,
    .updateReferences = [] { groundUnitManager.UpdateExternalReferences(); },
    .deletions = kDeletions,
};
