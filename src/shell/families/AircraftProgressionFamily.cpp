#include "RecordFamilies.h"

#include "RecordFamilyList.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "WorldTables.h"

// The scenario's aircraft plan: one properties record, read last and never
// deleted (the next scenario's replaces it). The start-up readies its manager
// itself, on the world's fleet, field and game.
constinit const RecordFamily record_families::AircraftProgression = {
    .name = "aircraft progression",
    .install = [](WorldTables& tables) { tables.records.aircraftProgression = &aircraftProgressionManager; },
    .read = [](World&) { return ReadScenarioAircraftProgression(); },
    .counted = false,
    .loadText = "Player aircraft progression read...",
};
