#include "GoodyManager.h"

#include "Logger.h"

GoodyManager* GoodyManager::goodyManager = nullptr;
GoodyManager goodyManager;

GoodyManager::GoodyManager()
{
    goodyManager = this;
}

GoodyManager::~GoodyManager()
{
    if (goodyManager == this)
        goodyManager = nullptr;
}

bool GoodyManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The goody manager is not built yet.");
    initialized = 1;
    return true;
}

bool GoodyManager::ReadGoodyResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The goody manager is not built yet; its records are not read.");
    return false;
}

bool GoodyManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The goody manager is not built yet; it holds no records to delete.");
    return true;
}

bool GoodyManager::GetResourceIndex(uint32_t, uint32_t*) const
{
    return false;
}
