#include "TeleporterManager.h"

#include "Logger.h"

TeleporterManager* TeleporterManager::teleporterManager = nullptr;
TeleporterManager teleporterManager;

TeleporterManager::TeleporterManager()
{
    teleporterManager = this;
}

TeleporterManager::~TeleporterManager()
{
    if (teleporterManager == this)
        teleporterManager = nullptr;
}

bool TeleporterManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The teleporter manager is not built yet.");
    initialized = 1;
    return true;
}

bool TeleporterManager::ReadTeleporterResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The teleporter manager is not built yet; its records are not read.");
    return false;
}

bool TeleporterManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The teleporter manager is not built yet; it holds no records to delete.");
    return true;
}

bool TeleporterManager::GetResourceIndex(uint32_t, uint32_t*) const
{
    return false;
}
