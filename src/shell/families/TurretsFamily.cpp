/*
 * Assembles the turret records' callbacks for readying, linking, reading, updating references and
 * deleting, each acting on the global turretManager.
 */
#include "RecordFamilies.h"

#include "RecordFamilyList.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "WorldTables.h"

namespace {

constexpr RecordDeletion kDeletions[] = {
    {"Deleting turret resources.",
     [](uint32_t first, uint32_t last) { return turretManager.DeleteResources(first, last); },
     1000,
     1100},
};

} // namespace

constinit const RecordFamily record_families::Turrets = {
    .name = "turrets",
    .initializeRank = 170,
    .initialize = [] { turretManager.Initialize(); },
    .install =
        [](WorldTables& tables) {
            // The table entry and the back pointer belong together: without the second, the
            // manager could not reach other families' records through the tables.
            tables.records.turrets = &turretManager;
            turretManager.tables = &tables;
        },
    .read = [](World&) { return ReadScenarioTurrets(); },
    .loadText = "turret records read...",
    .referencesRank = 100,
    .updateReferences = [] { turretManager.UpdateExternalReferences(); },
    .deletions = kDeletions,
};
