/*
 * Offers the emitter records' life cycle as one constant record: ready the manager, link it with
 * the tables, read, update references, delete.
 */
#include "RecordFamilies.h"

#include "RecordFamilyList.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "WorldTables.h"

namespace {

// The range runs from 1000 to 1500, wider than the 1000 to 1100 of many families, and has to cover
// each ID an emitter may carry.
constexpr RecordDeletion kDeletions[] = {
    {"Deleting emitter resources.",
     [](uint32_t first, uint32_t last) { return emitterManager.DeleteResources(first, last); },
     1000,
     1500},
};

} // namespace

constinit const RecordFamily record_families::Emitters = {
    .name = "emitters",
    .initializeRank = 40,
    .initialize = [] { emitterManager.Initialize(); },
    .install =
        [](WorldTables& tables) {
            tables.records.emitters = &emitterManager;
            emitterManager.tables = &tables;
        },
    .read = [](World&) { return ReadScenarioEmitters(); },
    .loadText = "emitter records read...",
    .referencesRank = 80,
    .updateReferences = [] { emitterManager.UpdateExternalReferences(); },
    .deletions = kDeletions,
};
