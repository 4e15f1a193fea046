/*
 * Lets the teleporter records be readied, linked, read, cross-referenced and deleted through one
 * constant record over the global teleporterManager.
 */
#include "RecordFamilies.h"

#include "RecordFamilyList.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "WorldTables.h"

namespace {

// The array lies at namespace scope and so lasts for the whole run, which the family record needs
// because it refers to these entries later.
constexpr RecordDeletion kDeletions[] = {
    {"Deleting teleporter resources.",
     [](uint32_t first, uint32_t last) { return teleporterManager.DeleteResources(first, last); },
     1000,
     1100},
};

} // namespace

constinit const RecordFamily record_families::Teleporters = {
    .name = "teleporters",
    .initializeRank = 70,
    .initialize = [] { teleporterManager.Initialize(); },
    .install =
        [](WorldTables& tables) {
            tables.records.teleporters = &teleporterManager;
            teleporterManager.tables = &tables;
        },
    .read = [](World&) { return ReadScenarioTeleporters(); },
    .loadText = "teleporter records read...",
    .referencesRank = 60,
    .updateReferences = [] { teleporterManager.UpdateExternalReferences(); },
    .deletions = kDeletions,
};
