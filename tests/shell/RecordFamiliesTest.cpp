// The scenario's record families, one row each: the orders the start-up, the
// scenario load, the load screen, the level resources and the unload walk
// them in are the orders the game keeps (the readying of the managers, the
// load steps with their summary lines, the references completed after a
// level's resources, the ranges deleted with their log lines), and every
// manager of the table is installed by a row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLevelRecords.h"
#include "RecordFamilies.h"
#include "SavedGlobals.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "WorldTables.h"

namespace {

// Holds the rows of the record family table against lists written out by hand, so that a moved,
// missing or renamed row shows as a difference. The load steps are looked up by number, the
// start-up and reference orders by their ranked walks, and the deletions by going through the
// table from its first row. These three tests read the table without calling what its rows point
// at. The last test does run the rows: it installs the managers into a local table, which changes
// the managers' shared `tables` pointers and so has to put them back.
TEST(RecordFamilies, TheLoadReadsTheFamiliesInTheirStepsUnderTheirSummaries)
{
    const struct
    {
        int32_t step;
        const char* text;
        // True for the record families from particles to game levels; the aircraft progression at
        // step 31 is the one row here that expects false.
        bool counted;
    } steps[] = {
        {7, "particle records read...", true},       {8, "projectile records read...", true},
        {9, "debris records read...", true},         {10, "explosion records read...", true},
        {11, "emitter records read...", true},       {12, "weapon records read...", true},
        {13, "player aircraft records read...", true}, {14, "enemy aircraft records read...", true},
        {15, "enemy helicopter records read...", true}, {16, "goody records read...", true},
        {17, "cloud records read...", true},         {18, "teleporter records read...", true},
        {19, "turret records read...", true},        {20, "tentacle records read...", true},
        {21, "ground unit records read...", true},   {22, "air barrier records read...", true},
        {23, "map barrier records read...", true},   {24, "carrier records read...", true},
        {25, "enemy rogue records read...", true},   {26, "boss records read...", true},
        {27, "ground boss records read...", true},   {28, "snake boss records read...", true},
        {29, "background map records read...", true}, {30, "game level records read...", true},
        {31, "Player aircraft progression read...", false},
    };
    // The number of steps worked out from the table has to agree with the constant the load loops
    // run to; otherwise a loop would stop before the last family or ask for a step that has none.
    ASSERT_EQ(ScenarioLoadStepCount(), kNumberScenarioLoadSteps);
    // The steps ahead of the first family belong to other loading work, so the lookup has to
    // answer null for them instead of handing out the nearest row.
    for (int32_t step = 0; step < kScenarioLoadStepsBeforeFamilies; ++step)
        EXPECT_EQ(RecordFamilyOfLoadStep(step), nullptr) << step;
    // Steps count from 0, so the step count itself is the first number past the end and has to
    // give null as well.
    EXPECT_EQ(RecordFamilyOfLoadStep(kNumberScenarioLoadSteps), nullptr);
    for (const auto& step : steps)
    {
        // Names the step in each failure below, since the same checks run for 25 rows.
        SCOPED_TRACE(step.step);
        const RecordFamily* family = RecordFamilyOfLoadStep(step.step);
        // Ends the test on a missing family, because the next lines read through the pointer.
        ASSERT_NE(family, nullptr);
        EXPECT_STREQ(family->loadText, step.text);
        EXPECT_EQ(family->counted, step.counted);
        // The progression row is not counted, yet it needs a reader like the others: a null one
        // would leave its step with nothing to call.
        EXPECT_NE(family->read, nullptr);
    }
}

// The managers the start-up readies one after the other, and those whose
// references a level's resources complete, in their order (the explosions'
// and the aircraft plan's managers are readied by the start-up itself, on the
// world's parts).
TEST(RecordFamilies, TheStartUpAndTheLevelResourcesWalkTheFamiliesInTheirOrders)
{
    // These 23 names and the 22 below are not one list in two orders. Player aircraft and
    // background maps are readied but have no place among the completed references, while
    // explosions are completed but not readied here. A family added to one walk therefore does not
    // belong in the other by itself.
    const std::vector<std::string> readied = {
        "particles",      "projectiles",    "debris",         "emitters",         "weapons",
        "goodies",        "teleporters",    "enemy rogues",   "bosses",           "ground bosses",
        "snake bosses",   "carriers",       "clouds",         "player aircraft",  "enemy aircraft",
        "enemy helicopters", "turrets",     "tentacles",      "ground units",     "air barriers",
        "map barriers",   "background maps", "game levels"};
    const std::vector<std::string> completed = {
        "particles",      "debris",       "explosions",   "goodies",      "clouds",
        "teleporters",    "projectiles",  "emitters",     "weapons",      "turrets",
        "tentacles",      "enemy aircraft", "enemy rogues", "enemy helicopters", "ground units",
        "air barriers",   "map barriers", "carriers",     "bosses",       "ground bosses",
        "snake bosses",   "game levels"};
    // Filled by both walks in turn; names are collected instead of pointers so that a mismatch
    // prints readable text.
    std::vector<std::string> names;
    for (const RecordFamily* family : RecordFamiliesByInitializeRank())
        names.emplace_back(family->name);
    // Comparing whole vectors checks the names, their order and their number at once, so a family
    // that is absent or appears twice fails too.
    EXPECT_EQ(names, readied);
    // Without this the second walk would append its names after the 23 of the first.
    names.clear();
    for (const RecordFamily* family : RecordFamiliesByReferencesRank())
        names.emplace_back(family->name);
    EXPECT_EQ(names, completed);
}

// A family can have several deletions, so the table is flattened: the deletions of the first row,
// then those of the second, and so on, give the 36 entries expected here. Moving a row, or a
// deletion inside its row, changes the order of the unload and fails the test.
TEST(RecordFamilies, TheUnloadDeletesEveryFamilysRangesInOrder)
{
    const struct
    {
        const char* message;
        // The numbers alone do not tell two deletions apart: the particle layers and the boss
        // layers both have 90000 to 90100, and many families start at 1000. The message is what
        // shows which of them stands at a position.
        uint32_t first, last;
    } expected[] = {
        {"Deleting particle resources.", 1000, 1300},
        {"Deleting projectile resources.", 1000, 1500},
        {"Deleting debris resources.", 1000, 1100},
        {"Deleting explosion resources.", 1000, 1100},
        {"Deleting emitter resources.", 1000, 1500},
        {"Deleting weapon resources.", 1000, 1500},
        {"Deleting player aircraft resources.", 1000, 1100},
        {"Deleting enemy aircraft resources.", 1000, 1250},
        {"Deleting enemy helicopter resources.", 1000, 1100},
        {"Deleting goody resources.", 1000, 1100},
        {"Deleting cloud resources.", 1000, 1100},
        {"Deleting teleporter resources.", 1000, 1100},
        {"Deleting turret resources.", 1000, 1100},
        {"Deleting tentacle resources.", 1000, 1100},
        {"Deleting ground unit resources.", 1000, 1100},
        {"Deleting air barrier resources.", 1000, 1100},
        {"Deleting map barrier resources.", 1000, 1100},
        {"Deleting carrier resources.", 1000, 1025},
        {"Deleting enemy rogue resources.", 1000, 1100},
        {"Deleting boss resources.", 1000, 1050},
        {"Deleting ground boss resources.", 1000, 1100},
        {"Deleting snake boss resources.", 1000, 1100},
        {"Deleting map resources.", 1000, 1100},
        {"Deleting bottom background layer resources.", 10000, 10300},
        {"Deleting middle background layer resources.", 20000, 20300},
        {"Deleting top background layer resources.", 30000, 30300},
        {"Deleting tile layer resources.", 40000, 40100},
        {"Deleting extra layer resources.", 50000, 50100},
        {"Deleting ground unit layer resources.", 60000, 60100},
        {"Deleting air barrier layer resources.", 70000, 70100},
        {"Deleting type layer resources.", 80000, 80100},
        {"Deleting particle layer resources.", 90000, 90100},
        {"Deleting boss layer resources.", 90000, 90100},
        {"Deleting ambient sound layer resources.", 100000, 100100},
        {"Deleting map barrier layer resources.", 110000, 110100},
        {"Deleting game level resources.", GameLevelLayout::kFirstLevelID, GameLevelLayout::kLastLevelID},
    };
    // Counts across both loops and is not reset for a new family, as `expected` is one flat list.
    size_t i = 0;
    for (const RecordFamily& family : RecordFamilies())
        for (const RecordDeletion& deletion : family.deletions)
        {
            // Checked before `expected[i]` is read: a surplus deletion ends the test here, with
            // its message, instead of reading past the array.
            ASSERT_LT(i, std::size(expected)) << deletion.message;
            SCOPED_TRACE(expected[i].message);
            EXPECT_STREQ(deletion.message, expected[i].message);
            EXPECT_EQ(deletion.firstID, expected[i].first);
            EXPECT_EQ(deletion.lastID, expected[i].last);
            // The function is checked for being there and is not called, so no resources are
            // deleted by this test.
            EXPECT_NE(deletion.deleteRange, nullptr);
            ++i;
        }
    // Catches deletions missing at the end of the table. If the last one were gone, each
    // comparison in the loop would still pass, but `i` would stop at 35 instead of 36.
    EXPECT_EQ(i, std::size(expected));
}

// Installed on an empty table, the rows point every record manager of the
// table at the shell's, and lend the table to the managers that resolve
// their records' references through it.
TEST(RecordFamilies, TheRowsInstallEveryManagerOfTheTable)
{
    // The managers' tables as the test found them come back after it.
    SavedGlobals lent(bossManager.tables, groundUnitManager.tables, airBarrierManager.tables,
                      groundBossManager.tables, snakeBossManager.tables, carrierManager.tables,
                      mapBarrierManager.tables, gameLevelManager.tables, groundUnitLayerManager.tables,
                      airBarrierLayerManager.tables, mapBarrierLayerManager.tables, weaponManager.tables,
                      mapManager.tables, goodyManager.tables, explosionManager.tables, projectileManager.tables,
                      emitterManager.tables, debrisManager.tables, turretManager.tables, tentacleManager.tables,
                      teleporterManager.tables, playerAircraftManager.tables, enemyAircraftManager.tables,
                      enemyHelicopterManager.tables, enemyRogueManager.tables);
    // A local table: the managers point at it after the install, which is why their earlier
    // pointers are held in `lent` above and have to come back when the test ends.
    WorldTables tables;
    InstallScenarioRecords(tables);
    const WorldRecords& r = tables.records;
    // The managers have different types, so their addresses are taken as plain pointers to go
    // through one loop. A manager added to the records has to be added here by hand to be covered.
    const void* const pointed[] = {
        r.bosses,         r.groundUnits,      r.airBarriers,       r.enemyAircraft,      r.enemyHelicopters,
        r.enemyRogues,    r.groundBosses,     r.snakeBosses,       r.carriers,           r.weapons,
        r.emitters,       r.projectiles,      r.particles,         r.debris,             r.explosions,
        r.turrets,        r.tentacles,        r.mapBarriers,       r.teleporters,        r.clouds,
        r.goodies,        r.playerAircraft,   r.aircraftProgression, r.levels,           r.maps,
        r.typeLayers,     r.tileLayers,       r.backgroundLayers,  r.extraLayers,        r.particleLayers,
        r.ambientSoundLayers, r.groundUnitLayers, r.airBarrierLayers, r.mapBarrierLayers, r.bossLayers};
    // The index in the message is the position in `pointed`: 5, for example, means `enemyRogues`.
    for (size_t i = 0; i < std::size(pointed); ++i)
        EXPECT_NE(pointed[i], nullptr) << i;
    // A pointer that is not null could still lead to the wrong object, so two of them are compared
    // with the managers they should name.
    EXPECT_EQ(r.teleporters, &teleporterManager);
    EXPECT_EQ(r.backgroundLayers, &backgroundLayerManager);
    // The other direction of the install: these managers have to refer back to the very table that
    // was passed in, not to one they had before.
    EXPECT_EQ(teleporterManager.tables, &tables);
    EXPECT_EQ(groundUnitLayerManager.tables, &tables);
    EXPECT_EQ(gameLevelManager.tables, &tables);
}

} // namespace
