// The data manager of projectile records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the projectile manager is not there yet.
#pragma once

#include <cstdint>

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

    int32_t initialized = 0;
};

extern ProjectileManager projectileManager;
