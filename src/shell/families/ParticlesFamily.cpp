/*
 * Readies, publishes, reads, completes and deletes the particle records through the global
 * particleManager, which is given no pointer back to the tables.
 */
#include "RecordFamilies.h"

#include "RecordFamilyList.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "WorldTables.h"

namespace {

// The upper bound is 1300, so particle IDs may go beyond the 1100 where many other families stop;
// an ID above it would escape this deletion.
constexpr RecordDeletion kDeletions[] = {
    {"Deleting particle resources.",
     [](uint32_t first, uint32_t last) { return particleManager.DeleteResources(first, last); },
     1000,
     1300},
};

} // namespace

// The particles' kinds: the image references are what a level's sprites complete.
constinit const RecordFamily record_families::Particles = {
    .name = "particles",
    .initializeRank = 10,
    .initialize = [] { particleManager.Initialize(); },
    .install = [](WorldTables& tables) { tables.records.particles = &particleManager; },
    .read = [](World&) { return ReadScenarioParticles(); },
    .loadText = "particle records read...",
    .referencesRank = 10,
    .updateReferences = [] { particleManager.UpdateImageReferences(); },
    .deletions = kDeletions,
};
