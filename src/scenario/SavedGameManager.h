// The saved games.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the saved game manager is not there yet.
#pragma once

#include <cstdint>

#include "MString.h"

// One saved game as the screens read it: its name and what its record says.
// Not built yet: only the fields the load game screen shows, without the
// record's own layout.
class SavedGame
{
public:
    SavedGame() = default;
    // Checks the record's CRC; false when it is corrupt. Not built yet: a
    // game without a record is never intact.
    bool CompleteInitialization();

    MString name;
    char scenarioFileName[256] = {};
    char scenarioTitle[256] = {};
    uint32_t scenarioFingerprint = 0;
    char pilotName[256] = {};
    // Year, month, day, hour, minute, second.
    uint32_t date[6] = {};
    // The last completed level.
    int32_t levelIndex = 0;
    int32_t score = 0;
    float playingTime = 0.0f;
    uint8_t cheatsPresent = 0;
    uint32_t activeAircraft = 0;
    uint32_t destroyedAircraft = 0;
    // Whether the record passed its CRC check (set by CompleteInitialization).
    bool intact = false;
};

// The saved game a game starts from.
extern SavedGame startingSavedGame;

class SavedGameManager
{
public:
    static SavedGameManager* savedGameManager;

    SavedGameManager();
    ~SavedGameManager();
    SavedGameManager(const SavedGameManager&) = delete;
    SavedGameManager& operator=(const SavedGameManager&) = delete;

    // Prepares the saved game table kept in the named file.
    bool Initialize(const char* fileName);
    // Reads the saved games file.
    bool ReadSavedGamesFile();
    // What the screens use; each stand-in logs that the saved games are not
    // built yet and holds nothing.
    // The number of saved games (the auto-saved game included).
    int32_t GetResourceCount() const;
    bool GetSavedGame(int32_t index, SavedGame* game);
    // Deletes the saved game at list index `index`.
    bool DeleteSavedGame(int32_t index);
    bool SaveSavedGamesFile();
    bool CacheGameInformation(const SavedGame& game);
    // Captures the running game (between two levels) as the cached game.
    bool CacheGameInformation();
    bool HasCachedGameInformation() const;
    bool SaveGameInformation(const char* name);
    bool SaveAutoSaveGameInformation();

    int32_t initialized = 0;
};

extern SavedGameManager savedGameManager;
