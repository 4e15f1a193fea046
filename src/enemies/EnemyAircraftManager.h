// The data manager of enemy aircraft records.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the enemy aircraft manager is not there yet.
#pragma once

#include <cstdint>

#include "ResourceManager.h"

class MResourceFile;

class EnemyAircraftManager
{
public:
    static EnemyAircraftManager* enemyAircraftManager;

    EnemyAircraftManager();
    ~EnemyAircraftManager();
    EnemyAircraftManager(const EnemyAircraftManager&) = delete;
    EnemyAircraftManager& operator=(const EnemyAircraftManager&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadEnemyAircraftResources(MResourceFile* file, ResourceManager::ProgressCallback callback);
    // Deletes the records with IDs in the inclusive range.
    bool DeleteResources(uint32_t firstID, uint32_t lastID);

    int32_t initialized = 0;
};

extern EnemyAircraftManager enemyAircraftManager;
