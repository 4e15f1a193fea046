// The saved games of every scenario, kept in one container file in the
// user's Preferences folder ("<maker>.games"), and the working record: the
// running game as it was captured at the last level change, or the game last
// loaded.
//
// The auto-saved game has ID 9999 (so it is at list index 0 when present);
// named games have IDs from 10000, renumbered densely at every write so the
// newest is the last. The file is read once at start-up and written whole,
// through the container's safe replace, after every change.
//
// One instance, the global `savedGameManager`, reached through
// `SavedGameManager::savedGameManager`.
#pragma once

#include <cstdint>

#include "InstanceSlot.h"
#include "MString.h"
#include "PlayerFile.h"
#include "ResourceManager.h"
#include "SavedGame.h"
#include "SavedGameRecord.h"

class GameControl;
class GoodyInventory;
class MPath;
class MResourceFile;
class PlayerAircraftList;
class Scenario;

class SavedGameManager : public ResourceManager
{
public:
    static SavedGameManager* savedGameManager;

    // Set by the shell before Initialize: what is read of the settings and pilots.
    const GameSettingsAccess* settingsAccess = nullptr;

    bool Initialize(const char* fileName);
    bool ReadSavedGamesFile();
    bool ReadSavedGameResources(MResourceFile* file);
    bool SaveSavedGamesFile();
    // A save of the file failed and none has landed since: the games of this
    // run are not on the disk yet (the final save at quit tries again).
    bool HasUnsavedChanges() const { return unsavedChanges; }

    // Capturing and storing.
    bool CacheGameInformation();
    bool CacheGameInformation(const SavedGame* game);
    bool SaveAutoSaveGameInformation();
    bool SaveGameInformation(const char* name);

    // Reading back.
    bool GetSavedGame(uint32_t index, SavedGame* game) const;
    bool GetAutoSavedGame(SavedGame* game) const;
    bool AddGoodiesToInventory(const SavedGame* game);

    // Record upkeep (hooks of the reading pattern).
    bool InitializeSavedGameResource(SavedGamePropertiesResource* record) const;
    bool FlipNecessaryBytes(uint32_t index);
    bool ValidateSavedGameProperties(uint32_t index);
    bool UpdateSavedGameResource(uint32_t index);
    bool UpdateExternalReferences();
    // Corrects a record in place; true when a value was changed.
    static bool ValidateRecord(SavedGamePropertiesResource* record);

    // Editing operations (nothing in the game calls them). InitializeFromResource
    // is the shared one of ResourceManager (IDs from 10000).
    //
    // Adds a fresh record named `name` under the first free ID from 10000;
    // its list index, 0 on failure.
    uint32_t CreateNewDefaultSavedGame(const MString& name);
    // The record's check value (0 for none); the record is left as it is.
    static uint32_t ResetSavedGame(const SavedGamePropertiesResource* record);
    // Kept for the editor's interface: it prints nothing.
    static void PrintSavedGameInformation(const SavedGamePropertiesResource* record);

    const GameSettingsAccess* general = nullptr;
    Scenario* scenario = nullptr;
    // The world's game control, lent by whoever makes this ready before Initialize.
    GameControl* gameControl = nullptr;
    // The world's pool of the player's aircraft a game is saved from and
    // restored into, lent by whoever makes this ready before Initialize.
    PlayerAircraftList* playerAircraftList = nullptr;
    // The world's goody inventory a saved game is read from and given back
    // to, set by the start-up before Initialize.
    GoodyInventory* goodyInventory = nullptr;
    int32_t informationCached = 0;
    char fileName[256] = {};
    SavedGamePropertiesResource workingRecord{};

private:
    // What the file's steps log, its records named "saved game".
    static constexpr player_file::Texts kFileTexts{"Could not initialize path to preferences directory.",
                                                   "Could not open saved games file \"%s\".",
                                                   "Could not create saved games file \"%s\".", "saved game"};

    bool unsavedChanges = false;
    bool StoreWorkingRecord(uint32_t id, const char* description);
    SavedGamePropertiesResource* Record(uint32_t index) const;
    // Last, so that `savedGameManager` names this one only while it is whole.
    InstanceSlot<SavedGameManager> instanceSlot{savedGameManager, this};
};

extern SavedGameManager savedGameManager;
