/*
 * Wraps the global tentacleManager in callbacks for each step its records go through: readying,
 * table linking, reading, updating references and deleting.
 */
#include "RecordFamilies.h"

#include "RecordFamilyList.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "WorldTables.h"

namespace {

constexpr RecordDeletion kDeletions[] = {
    {"Deleting tentacle resources.",
     [](uint32_t first, uint32_t last) { return tentacleManager.DeleteResources(first, last); },
     1000,
     1100},
};

} // namespace

// The lambdas capture nothing and reach the manager as a global, which is what allows the whole
// record to be a compile-time constant.
constinit const RecordFamily record_families::Tentacles = {
    .name = "tentacles",
    .initializeRank = 180,
    .initialize = [] { tentacleManager.Initialize(); },
    .install =
        [](WorldTables& tables) {
            tables.records.tentacles = &tentacleManager;
            tentacleManager.tables = &tables;
        },
    .read = [](World&) { return ReadScenarioTentacles(); },
    .loadText = "tentacle records read...",
    .referencesRank = 110,
    .updateReferences = [] { tentacleManager.UpdateExternalReferences(); },
    .deletions = kDeletions,
};
