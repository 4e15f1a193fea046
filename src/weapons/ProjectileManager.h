// The data manager of projectile records.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the projectile manager is not there yet.
#pragma once

#include <cstdint>

#include "ResourceManager.h"

class MResourceFile;

class ProjectileManager
{
public:
    static ProjectileManager* projectileManager;

    ProjectileManager();
    ~ProjectileManager();
    ProjectileManager(const ProjectileManager&) = delete;
    ProjectileManager& operator=(const ProjectileManager&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadProjectileResources(MResourceFile* file, ResourceManager::ProgressCallback callback);
    // Deletes the records with IDs in the inclusive range.
    bool DeleteResources(uint32_t firstID, uint32_t lastID);

    int32_t initialized = 0;
};

extern ProjectileManager projectileManager;
