// The scenario check record: one 'QVOK' record (ID 1000) in every scenario
// file that says whether the scenario may be played and which of eight
// scenario types it belongs to, and repeats the scenario's file name, title
// and creation date.
//
// Scenario discovery asks IsScenarioPlayable of each candidate file; the
// properties step of a scenario load reads the record into the manager.
//
// One instance, the global `gameCheckManager`, reached through
// `GameCheckManager::gameCheckManager`. The manager keeps its record in the
// host's byte order.
#pragma once

#include <array>
#include <cstdint>

#include "GameCheckRecord.h"
#include "InstanceSlot.h"
#include "Scenario.h"

class General;
class MResourceFile;
class UserInfo;

class GameCheckManager
{
public:
    // 1 to 8 name the scenario types; 0 means none.
    using GameCheckScenarioType = uint32_t;
    static constexpr GameCheckScenarioType kDefaultType = 4;

    static GameCheckManager* gameCheckManager;

    // Not playable, of the default type, not initialized; the program's
    // manager from now on.
    GameCheckManager();
    // No longer initialized.
    ~GameCheckManager();
    GameCheckManager(const GameCheckManager&) = delete;
    GameCheckManager& operator=(const GameCheckManager&) = delete;

    // Binds the settings and pilots the shell hands in (both required) and the
    // scenario singleton, and fills the default record.
    bool Initialize(General* settings, UserInfo* pilots);
    // Loads the check record of the open scenario file into the manager.
    bool ReadGameCheckPropertiesResource(MResourceFile* file);
    // Reads the check record of any open scenario file without changing the
    // manager: whether it is playable, and its type through `type` when given.
    bool IsScenarioPlayable(MResourceFile* file, GameCheckScenarioType* type);
    // Writes the manager's record (host order) into a file opened for writing,
    // with the playable flag and the type of the manager and the names of the
    // scenario; afterwards the manager is not playable and its type is the
    // one written (0 for none).
    bool SaveGameCheckPropertiesResource(MResourceFile* file);
    // Converts the manager's numeric words between the file's and the host's order.
    bool FlipNecessaryBytes();
    // Terminates both name fields.
    bool ValidateGameCheckProperties();

    // Fills `record` (kRecordSize bytes) in the host's order: the header, the
    // two names (cut to 255 characters), playable 0/1, the flag of `type`
    // (none for a type outside 1 to 8), the creation date and the zero tail.
    // The data builder writes its demo scenario's record with it.
    static void FillRecord(uint8_t* record, const char* fileName, const char* title, bool playable,
                           GameCheckScenarioType type, const Scenario::ScenarioDate& created);
    // The first type whose flag word holds 1, in the order 1 to 8; 0 when none.
    static GameCheckScenarioType FirstSetType(const uint8_t* record);

    General* general = nullptr;
    UserInfo* userInfo = nullptr;
    Scenario* scenario = nullptr;
    int32_t initialized = 0;
    int32_t playable = 0;
    GameCheckScenarioType scenarioType = kDefaultType;
    uint8_t record[GameCheckLayout::kRecordSize] = {};

private:
    uint32_t Word(uint32_t offset) const;
    void SetWord(uint32_t offset, uint32_t value);
    // Fills empty name fields from the scenario and replaces ones that differ.
    void MatchNamesToScenario();
    // Last, so that `gameCheckManager` names this one only while it is whole.
    InstanceSlot<GameCheckManager> instanceSlot{gameCheckManager, this};
};

extern GameCheckManager gameCheckManager;
