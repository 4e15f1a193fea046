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
