// The saved games.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the saved game manager is not there yet.
#pragma once

#include <cstdint>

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
    // Captures the running game (between two levels) as the cached game.
    void CacheGameInformation();

    int32_t initialized = 0;
};

extern SavedGameManager savedGameManager;
