// The data manager of weapon records.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the weapon manager is not there yet.
#pragma once

#include <cstdint>

#include "ResourceManager.h"

class MResourceFile;

class WeaponManager
{
public:
    static WeaponManager* weaponManager;

    WeaponManager();
    ~WeaponManager();
    WeaponManager(const WeaponManager&) = delete;
    WeaponManager& operator=(const WeaponManager&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadWeaponResources(MResourceFile* file, ResourceManager::ProgressCallback callback);
    // Deletes the records with IDs in the inclusive range.
    bool DeleteResources(uint32_t firstID, uint32_t lastID);

    int32_t initialized = 0;
};

extern WeaponManager weaponManager;
