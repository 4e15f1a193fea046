// The data manager of weapon records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the weapon manager is not there yet.
#pragma once

#include <cstdint>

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

    int32_t initialized = 0;
};

extern WeaponManager weaponManager;
