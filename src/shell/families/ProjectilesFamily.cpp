/*
 * Makes the projectile records available as a family: callbacks on projectileManager ready it,
 * link it with the tables, read, update references and delete.
 */
#include "RecordFamilies.h"

#include "RecordFamilyList.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "WorldTables.h"

namespace {

constexpr RecordDeletion kDeletions[] = {
    {"Deleting projectile resources.",
     [](uint32_t first, uint32_t last) { return projectileManager.DeleteResources(first, last); },
     1000,
     1500},
};

} // namespace

// Projectiles come early for initializing at rank 20, but rank 70 for references places them after
// debris, goodies and teleporters if ranks run upwards.
constinit const RecordFamily record_families::Projectiles = {
    .name = "projectiles",
    .initializeRank = 20,
    .initialize = [] { projectileManager.Initialize(); },
    .install =
        [](WorldTables& tables) {
            tables.records.projectiles = &projectileManager;
            projectileManager.tables = &tables;
        },
    .read = [](World&) { return ReadScenarioProjectiles(); },
    .loadText = "projectile records read...",
    .referencesRank = 70,
    .updateReferences = [] { projectileManager.UpdateExternalReferences(); },
    .deletions = kDeletions,
};
