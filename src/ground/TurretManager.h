// The data manager of turret records.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the turret manager is not there yet.
#pragma once

#include <cstdint>

#include "ResourceManager.h"

class MResourceFile;

class TurretManager
{
public:
    static TurretManager* turretManager;

    TurretManager();
    ~TurretManager();
    TurretManager(const TurretManager&) = delete;
    TurretManager& operator=(const TurretManager&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadTurretResources(MResourceFile* file, ResourceManager::ProgressCallback callback);
    // Deletes the records with IDs in the inclusive range.
    bool DeleteResources(uint32_t firstID, uint32_t lastID);

    int32_t initialized = 0;
};

extern TurretManager turretManager;
