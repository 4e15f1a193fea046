#include "TurretManager.h"

#include "Logger.h"

TurretManager* TurretManager::turretManager = nullptr;
TurretManager turretManager;

TurretManager::TurretManager()
{
    turretManager = this;
}

TurretManager::~TurretManager()
{
    if (turretManager == this)
        turretManager = nullptr;
}

bool TurretManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The turret manager is not built yet.");
    initialized = 1;
    return true;
}

bool TurretManager::ReadTurretResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The turret manager is not built yet; its records are not read.");
    return false;
}

bool TurretManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The turret manager is not built yet; it holds no records to delete.");
    return true;
}
