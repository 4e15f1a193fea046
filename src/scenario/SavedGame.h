// A saved game in memory: one 'GAME' record with its name and resource ID,
// as the load-game screen lists it and the game start resumes it.
//
// The settings and the pilots live in the shell, above this layer: what the
// saved games and the score tables read and write of them is handed down as
// a `GameSettingsAccess`, filled by the shell before the managers start.
#pragma once

#include <cstdint>

#include "MString.h"
#include "SavedGameRecord.h"

class GameControl;
class MResource;
class PlayerAircraftList;
class Scenario;

struct GameSettingsAccess
{
    // The settings (General).
    const uint32_t* gameType = nullptr;   // 0 to 3
    const uint32_t* difficulty = nullptr; // 0 to 4
    int32_t* anyCheat = nullptr;
    // The 13 cheat settings that follow the any-cheat flag, in their order.
    int32_t* cheatValues[SavedGameLayout::kCheatValues] = {};
    void (*resetCheats)() = nullptr;
    // The pilots (UserInfo): the current pilot's name and the six per-game
    // statistics counters.
    const char* (*pilotName)() = nullptr;
    uint32_t* gameStatistics = nullptr;

    bool HasSettings() const;
    bool HasPilots() const { return pilotName != nullptr && gameStatistics != nullptr; }
};

class SavedGame
{
public:
    SavedGame();

    // From a stored record (its ID and description) or from a record in
    // memory (named "Restarted Game"); false for a missing service or record.
    bool Initialize(const MResource* resource);
    bool Initialize(const SavedGamePropertiesResource* record, uint32_t id);
    // Valid, and the record's content still matches its check value.
    bool CompleteInitialization() const;
    // Hands the stored cheat values to the settings when the game was played with cheats.
    void SetSavedGameCheats();
    // The check value of a record.
    static uint32_t InitializeSavedGameFromResource(const SavedGamePropertiesResource* record);

    const GameSettingsAccess* general = nullptr;
    Scenario* scenario = nullptr;
    // The game control the saved games were lent.
    GameControl* gameControl = nullptr;
    // The pool of the player's aircraft the saved games were lent.
    PlayerAircraftList* playerAircraftList = nullptr;
    int32_t valid = 0;
    uint32_t resourceID = SavedGameLayout::kNone;
    MString name;
    SavedGamePropertiesResource record{};
    uint32_t activeAircraftCount = 0;
    uint32_t destroyedAircraftCount = 0;

private:
    bool BindSingletons();
    void CountAircraft();
};

// The saved game a loaded game starts from (the load game screen fills it).
extern SavedGame startingSavedGame;
