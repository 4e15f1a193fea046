#include "WeaponManager.h"

#include "Logger.h"

WeaponManager* WeaponManager::weaponManager = nullptr;
WeaponManager weaponManager;

WeaponManager::WeaponManager()
{
    weaponManager = this;
}

WeaponManager::~WeaponManager()
{
    if (weaponManager == this)
        weaponManager = nullptr;
}

bool WeaponManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The weapon manager is not built yet.");
    initialized = 1;
    return true;
}

bool WeaponManager::ReadWeaponResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The weapon manager is not built yet; its records are not read.");
    return false;
}

bool WeaponManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The weapon manager is not built yet; it holds no records to delete.");
    return true;
}
