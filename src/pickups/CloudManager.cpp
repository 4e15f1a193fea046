#include "CloudManager.h"

#include "Logger.h"

CloudManager* CloudManager::cloudManager = nullptr;
CloudManager cloudManager;

CloudManager::CloudManager()
{
    cloudManager = this;
}

CloudManager::~CloudManager()
{
    if (cloudManager == this)
        cloudManager = nullptr;
}

bool CloudManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The cloud manager is not built yet.");
    initialized = 1;
    return true;
}
