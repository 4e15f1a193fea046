/*
 * Provides the game levels' callbacks for readying, linking, reading, updating references and
 * deleting, all through the global gameLevelManager.
 */
#include "RecordFamilies.h"

#include "GameLevelRecords.h"
#include "RecordFamilyList.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "WorldTables.h"

namespace {

// The bounds come from GameLevelLayout instead of literal numbers, so a change to the level IDs
// there carries over to the deletion.
constexpr RecordDeletion kDeletions[] = {
    {"Deleting game level resources.",
     [](uint32_t first, uint32_t last) { return gameLevelManager.DeleteResources(first, last); },
     GameLevelLayout::kFirstLevelID,
     GameLevelLayout::kLastLevelID},
};

} // namespace

// Levels hold the highest rank of these families in both orders, 230 and 220.
constinit const RecordFamily record_families::GameLevels = {
    .name = "game levels",
    .initializeRank = 230,
    .initialize = [] { gameLevelManager.Initialize(); },
    .install =
        [](WorldTables& tables) {
            tables.records.levels = &gameLevelManager;
            gameLevelManager.tables = &tables;
        },
    .read = [](World&) { return ReadScenarioGameLevels(); },
    .loadText = "game level records read...",
    .referencesRank = 220,
    .updateReferences = [] { gameLevelManager.UpdateExternalReferences(); },
    .deletions = kDeletions,
};
