/*
 * Sets out how the player aircraft records are readied, linked, read and deleted through the
 * global playerAircraftManager.
 */
#include "RecordFamilies.h"

#include "RecordFamilyList.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "WorldTables.h"

namespace {

constexpr RecordDeletion kDeletions[] = {
    {"Deleting player aircraft resources.",
     [](uint32_t first, uint32_t last) { return playerAircraftManager.DeleteResources(first, last); },
     1000,
     1100},
};

} // namespace

// No reference callback or rank is given, so any reference these records hold has to be settled
// without an update step from this family.
constinit const RecordFamily record_families::PlayerAircraft = {
    .name = "player aircraft",
    .initializeRank = 140,
    .initialize = [] { playerAircraftManager.Initialize(); },
    .install =
        [](WorldTables& tables) {
            tables.records.playerAircraft = &playerAircraftManager;
            playerAircraftManager.tables = &tables;
        },
    .read = [](World&) { return ReadScenarioPlayerAircraft(); },
    .loadText = "player aircraft records read...",
    .deletions = kDeletions,
};
