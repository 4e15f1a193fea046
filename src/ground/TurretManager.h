// The data manager of turret records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the turret manager is not there yet.
#pragma once

#include <cstdint>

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

    int32_t initialized = 0;
};

extern TurretManager turretManager;
