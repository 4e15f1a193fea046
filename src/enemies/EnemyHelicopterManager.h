// The data manager of enemy helicopter records.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the enemy helicopter manager is not there yet.
#pragma once

#include <cstdint>

#include "ResourceManager.h"

class MResourceFile;

class EnemyHelicopterManager
{
public:
    static EnemyHelicopterManager* enemyHelicopterManager;

    EnemyHelicopterManager();
    ~EnemyHelicopterManager();
    EnemyHelicopterManager(const EnemyHelicopterManager&) = delete;
    EnemyHelicopterManager& operator=(const EnemyHelicopterManager&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadEnemyHelicopterResources(MResourceFile* file, ResourceManager::ProgressCallback callback);
    // Deletes the records with IDs in the inclusive range.
    bool DeleteResources(uint32_t firstID, uint32_t lastID);
    // The position of the record with that ID; it holds no records yet, so
    // none is found (and the caller's own failure line says which).
    bool GetResourceIndex(uint32_t resourceID, uint32_t* outIndex = nullptr) const;

    int32_t initialized = 0;
};

extern EnemyHelicopterManager enemyHelicopterManager;
