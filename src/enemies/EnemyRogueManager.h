// The data manager of rogue pilot records.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the enemy rogue manager is not there yet.
#pragma once

#include <cstdint>

#include "ResourceManager.h"

class MResourceFile;

class EnemyRogueManager
{
public:
    static EnemyRogueManager* enemyRogueManager;

    EnemyRogueManager();
    ~EnemyRogueManager();
    EnemyRogueManager(const EnemyRogueManager&) = delete;
    EnemyRogueManager& operator=(const EnemyRogueManager&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadEnemyRogueResources(MResourceFile* file, ResourceManager::ProgressCallback callback);
    // Deletes the records with IDs in the inclusive range.
    bool DeleteResources(uint32_t firstID, uint32_t lastID);
    // The position of the record with that ID; it holds no records yet, so
    // none is found (and the caller's own failure line says which).
    bool GetResourceIndex(uint32_t resourceID, uint32_t* outIndex = nullptr) const;

    int32_t initialized = 0;
};

extern EnemyRogueManager enemyRogueManager;
