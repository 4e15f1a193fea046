// The scenario's record families: one descriptor for each family of records a
// scenario file holds (the particles', the weapons', the enemy aircraft's ...
// the maps' with their layers, the levels', the aircraft plan's). A row names
// its record manager's part in every place that goes through the families:
// the start-up makes the managers ready, the scenario's table points at them
// (InstallScenarioRecords), the scenario load reads each family in a load
// step of its own under the load screen's summary line, the level's
// resources complete their references, and the unload deletes their records.
// Those places walk the rows instead of naming managers.
//
// The game's own families are listed by name in RecordFamilyList.h, in the
// order the load reads them and the unload deletes them; each row lives in
// src/shell/families/<Name>Family.cpp. A family that is not the game's own (a
// tool's, a test's) is added at run time by AddRecordFamily, after the game's
// own. Walking the table allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

struct World;
struct WorldTables;

// One range of a family's records the unload deletes, with the line it logs
// first.
struct RecordDeletion
{
    const char* message = nullptr;
    bool (*deleteRange)(uint32_t firstID, uint32_t lastID) = nullptr;
    uint32_t firstID = 0;
    uint32_t lastID = 0;
};

struct RecordFamily
{
    // The family's name, for the log.
    const char* name = nullptr;
    // The start-up makes the manager ready, the families in the order of
    // `initializeRank` (0: the start-up readies it its own way, or never).
    uint8_t initializeRank = 0;
    void (*initialize)() = nullptr;
    // Points the table's records at the manager and lends the manager the
    // table, when it resolves its records' references through it.
    void (*install)(WorldTables& tables) = nullptr;
    // The family's scenario load step: reads its records from the open
    // scenario with the load screen's progress callback (and what the step
    // does besides: the maps' sets up the world's layers); its result is the
    // step's. The load screen's summary line of the step: its text, with the
    // count of records the step reported in front when `counted`.
    bool (*read)(World& w) = nullptr;
    bool counted = true;
    const char* loadText = nullptr;
    // Once a level's listed sprites and sounds are read, the managers resolve
    // their records' references to them again, in the order of
    // `referencesRank` (0: the family's records name none).
    uint8_t referencesRank = 0;
    void (*updateReferences)() = nullptr;
    // The ranges the unload deletes, in order.
    std::span<const RecordDeletion> deletions = {};
};

// Every family, in the order the load reads them: the game's own
// (RecordFamilyList.h), then those added.
std::span<const RecordFamily> RecordFamilies();
// The families the start-up makes ready and the level's resources complete,
// each in the order of its pass.
std::span<const RecordFamily* const> RecordFamiliesByInitializeRank();
std::span<const RecordFamily* const> RecordFamiliesByReferencesRank();

// The scenario load's steps: first those that read no family (the
// description, the properties, the three ranges of graphics, the game sounds
// and the music tracks), then one per family in the families' order.
constexpr int32_t kScenarioLoadStepsBeforeFamilies = 7;
// The most steps a load may have: a family added beyond is refused.
constexpr int32_t kMaxScenarioLoadSteps = 64;
int32_t ScenarioLoadStepCount();
// The family load step `step` reads; none for a step that reads no family.
const RecordFamily* RecordFamilyOfLoadStep(int32_t step);

// Adds a family after the game's own, for the start-up and the scenario loads
// after the call. Main thread, before the start-up or between scenario loads
// (never while one is loaded); allocates. False, with a log line, when the
// load would have more than kMaxScenarioLoadSteps steps or the row has no read
// step or summary line.
bool AddRecordFamily(const RecordFamily& family);
