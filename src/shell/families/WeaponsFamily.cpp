/*
 * Exposes the weapon records as a family whose callbacks ready, link, read, cross-reference and
 * delete them through the global weaponManager.
 */
#include "RecordFamilies.h"

#include "RecordFamilyList.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "WorldTables.h"

namespace {

// The range 1000 to 1500 matches those of projectiles and emitters, yet each is set separately, so
// changing one leaves the others as they are.
constexpr RecordDeletion kDeletions[] = {
    {"Deleting weapon resources.",
     [](uint32_t first, uint32_t last) { return weaponManager.DeleteResources(first, last); },
     1000,
     1500},
};

} // namespace

constinit const RecordFamily record_families::Weapons = {
    .name = "weapons",
    .initializeRank = 50,
    .initialize = [] { weaponManager.Initialize(); },
    .install =
        [](WorldTables& tables) {
            tables.records.weapons = &weaponManager;
            weaponManager.tables = &tables;
        },
    .read = [](World&) { return ReadScenarioWeapons(); },
    .loadText = "weapon records read...",
    .referencesRank = 90,
    .updateReferences = [] { weaponManager.UpdateExternalReferences(); },
    .deletions = kDeletions,
};
