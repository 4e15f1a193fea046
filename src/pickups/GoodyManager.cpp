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
