// The local high score tables.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the score table manager is not there yet.
#pragma once

#include <cstdint>

#include "MString.h"

class ScoreTableManager
{
public:
    static ScoreTableManager* scoreTableManager;

    ScoreTableManager();
    ~ScoreTableManager();
    ScoreTableManager(const ScoreTableManager&) = delete;
    ScoreTableManager& operator=(const ScoreTableManager&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Reads the high score file.
    bool ReadHighScoreTables();
    // Writes the high score file.
    bool SaveHighScoreTables();
    // Creates the scenario's default score tables.
    bool CreateAllScoreTables(const MString& fileName, const MString& scenarioName);

    int32_t initialized = 0;
};

extern ScoreTableManager scoreTableManager;
