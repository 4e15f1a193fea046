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

bool CloudManager::ReadCloudResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The cloud manager is not built yet; its records are not read.");
    return false;
}

bool CloudManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The cloud manager is not built yet; it holds no records to delete.");
    return true;
}

bool CloudManager::GetResourceIndex(uint32_t, uint32_t*) const
{
    return false;
}
