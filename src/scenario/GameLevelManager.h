// The data manager of level records.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the game level manager is not there yet.
#pragma once

#include <cstdint>

#include "ResourceManager.h"

class MResourceFile;

class GameLevelManager
{
public:
    static GameLevelManager* gameLevelManager;

    GameLevelManager();
    ~GameLevelManager();
    GameLevelManager(const GameLevelManager&) = delete;
    GameLevelManager& operator=(const GameLevelManager&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadGameLevelResources(MResourceFile* file, ResourceManager::ProgressCallback callback);
    // Deletes the record with that ID.
    bool DeleteResource(uint32_t resourceID, bool deleteRecord);

    int32_t initialized = 0;
};

extern GameLevelManager gameLevelManager;
