// The pool of projectiles.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the projectile list is not there yet.
#pragma once

#include <cstdint>

class ProjectileList
{
public:
    static ProjectileList* projectileList;

    ProjectileList();
    ~ProjectileList();
    ProjectileList(const ProjectileList&) = delete;
    ProjectileList& operator=(const ProjectileList&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern ProjectileList projectileList;
