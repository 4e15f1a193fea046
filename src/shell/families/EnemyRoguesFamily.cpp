/*
 * Describes the enemy rogues as a record family, giving the callbacks that ready, link, read,
 * cross-reference and delete them through enemyRogueManager.
 */
#include "RecordFamilies.h"

#include "RecordFamilyList.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "WorldTables.h"

namespace {

constexpr RecordDeletion kDeletions[] = {
    {"Deleting enemy rogue resources.",
     [](uint32_t first, uint32_t last) { return enemyRogueManager.DeleteResources(first, last); },
     1000,
     1100},
};

} // namespace

// The ranks differ widely, 80 for initializing and 130 for updating references, so moving the
// family in one order does not move it in the other.
constinit const RecordFamily record_families::EnemyRogues = {
    .name = "enemy rogues",
    .initializeRank = 80,
    .initialize = [] { enemyRogueManager.Initialize(); },
    .install =
        [](WorldTables& tables) {
            tables.records.enemyRogues = &enemyRogueManager;
            enemyRogueManager.tables = &tables;
        },
    .read = [](World&) { return ReadScenarioEnemyRogues(); },
    .loadText = "enemy rogue records read...",
    .referencesRank = 130,
    .updateReferences = [] { enemyRogueManager.UpdateExternalReferences(); },
    .deletions = kDeletions,
};
