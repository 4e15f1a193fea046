/*
 * Treats the maps and their layers as a single record family, though eleven separate managers
 * stand behind it. One Initialize and one Install serve all of them, so a new layer kind has to be
 * added to both, and to the deletion list as well. No reference update is set for this family.
 */
#include "RecordFamilies.h"

#include "RecordFamilyList.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "WorldTables.h"

namespace {

// The manager is a template argument, so each instantiation is a separate plain function that
// needs no captured state and can stand in a constexpr table.
template <auto& Manager>
bool DeleteRange(uint32_t first, uint32_t last)
{
    return Manager.DeleteResources(first, last);
}

// The three background layers share one manager and are told apart only by ID: 10000, 20000 and
// 30000 begin their ranges. Particle and boss layers both use 90000 to 90100, which does not clash
// because each entry calls its own manager.
constexpr RecordDeletion kDeletions[] = {
    {"Deleting map resources.", DeleteRange<mapManager>, 1000, 1100},
    {"Deleting bottom background layer resources.", DeleteRange<backgroundLayerManager>, 10000, 10300},
    {"Deleting middle background layer resources.", DeleteRange<backgroundLayerManager>, 20000, 20300},
    {"Deleting top background layer resources.", DeleteRange<backgroundLayerManager>, 30000, 30300},
    {"Deleting tile layer resources.", DeleteRange<tileLayerManager>, 40000, 40100},
    {"Deleting extra layer resources.", DeleteRange<extraLayerManager>, 50000, 50100},
    {"Deleting ground unit layer resources.", DeleteRange<groundUnitLayerManager>, 60000, 60100},
    {"Deleting air barrier layer resources.", DeleteRange<airBarrierLayerManager>, 70000, 70100},
    {"Deleting type layer resources.", DeleteRange<typeLayerManager>, 80000, 80100},
    {"Deleting particle layer resources.", DeleteRange<particleLayerManager>, 90000, 90100},
    {"Deleting boss layer resources.", DeleteRange<bossLayerManager>, 90000, 90100},
    {"Deleting ambient sound layer resources.", DeleteRange<ambientSoundLayerManager>, 100000, 100100},
    {"Deleting map barrier layer resources.", DeleteRange<mapBarrierLayerManager>, 110000, 110100},
};

void Initialize()
{
    mapManager.Initialize();
    backgroundLayerManager.Initialize();
    tileLayerManager.Initialize();
    extraLayerManager.Initialize();
    groundUnitLayerManager.Initialize();
    airBarrierLayerManager.Initialize();
    typeLayerManager.Initialize();
    particleLayerManager.Initialize();
    bossLayerManager.Initialize();
    ambientSoundLayerManager.Initialize();
    mapBarrierLayerManager.Initialize();
}

void Install(WorldTables& tables)
{
    // Every manager readied in Initialize gets its pointer here; one left out would not be
    // reachable through the world's records.
    WorldRecords& r = tables.records;
    r.maps = &mapManager;
    r.typeLayers = &typeLayerManager;
    r.tileLayers = &tileLayerManager;
    r.backgroundLayers = &backgroundLayerManager;
    r.extraLayers = &extraLayerManager;
    r.particleLayers = &particleLayerManager;
    r.ambientSoundLayers = &ambientSoundLayerManager;
    r.groundUnitLayers = &groundUnitLayerManager;
    r.airBarrierLayers = &airBarrierLayerManager;
    r.mapBarrierLayers = &mapBarrierLayerManager;
    r.bossLayers = &bossLayerManager;
    // Only four of the managers get the way back to the tables; the address is kept, so the tables
    // must outlive their use.
    mapManager.tables = &tables;
    // The layers whose placements name the families' kinds list them through
    // the table.
    groundUnitLayerManager.tables = &tables;
    airBarrierLayerManager.tables = &tables;
    mapBarrierLayerManager.tables = &tables;
}

} // namespace

// The maps and their layers: one family, read in one step that then sets the
// world's twelve layers up from the first map (ReadScenarioBackgroundMaps).
constinit const RecordFamily record_families::BackgroundMaps = {
    .name = "background maps",
    .initializeRank = 220,
    .initialize = Initialize,
    .install = Install,
    .read = ReadScenarioBackgroundMaps,
    .loadText = "background map records read...",
    .deletions = kDeletions,
};
