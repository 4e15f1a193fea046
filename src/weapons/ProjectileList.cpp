#include "ProjectileList.h"

#include "Logger.h"

ProjectileList* ProjectileList::projectileList = nullptr;
ProjectileList projectileList;

ProjectileList::ProjectileList()
{
    projectileList = this;
}

ProjectileList::~ProjectileList()
{
    if (projectileList == this)
        projectileList = nullptr;
}

bool ProjectileList::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The projectile list is not built yet.");
    initialized = 1;
    return true;
}
