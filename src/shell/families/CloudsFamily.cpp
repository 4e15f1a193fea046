/*
 * Supplies the callbacks that ready, publish, read, cross-reference and delete the cloud records,
 * all acting on the global cloudManager.
 */
#include "RecordFamilies.h"

#include "RecordFamilyList.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "WorldTables.h"

namespace {

constexpr RecordDeletion kDeletions[] = {
    {"Deleting cloud resources.",
     [](uint32_t first, uint32_t last) { return cloudManager.DeleteResources(first, last); },
     1000,
     1100},
};

} // namespace

// Installing goes one way only: the tables learn of the manager, but the manager is given no
// pointer back to the tables.
constinit const RecordFamily record_families::Clouds = {
    .name = "clouds",
    .initializeRank = 130,
    .initialize = [] { cloudManager.Initialize(); },
    .install = [](WorldTables& tables) { tables.records.clouds = &cloudManager; },
    .read = [](World&) { return ReadScenarioClouds(); },
    .loadText = "cloud records read...",
    .referencesRank = 50,
    .updateReferences = [] { cloudManager.UpdateExternalReferences(); },
    .deletions = kDeletions,
};
