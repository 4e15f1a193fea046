/*
 * Links, reads, cross-references and deletes the explosion records through the global
 * explosionManager, but leaves out the initialize callback and its rank.
 */
#include "RecordFamilies.h"

#include "RecordFamilyList.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "WorldTables.h"

namespace {

constexpr RecordDeletion kDeletions[] = {
    {"Deleting explosion resources.",
     [](uint32_t first, uint32_t last) { return explosionManager.DeleteResources(first, last); },
     1000,
     1100},
};

} // namespace

// The start-up readies the explosions' manager itself, on the world's effects and conversions.
constinit const RecordFamily record_families::Explosions = {
    .name = "explosions",
    .install =
        [](WorldTables& tables) {
            // Only pointers are stored here, in both directions, so this step neither reads
            // records nor readies the manager, which has to be done elsewhere.
            tables.records.explosions = &explosionManager;
            explosionManager.tables = &tables;
        },
    .read = [](World&) { return ReadScenarioExplosions(); },
    .loadText = "explosion records read...",
    .referencesRank = 30,
    .updateReferences = [] { explosionManager.UpdateExternalReferences(); },
    .deletions = kDeletions,
};
