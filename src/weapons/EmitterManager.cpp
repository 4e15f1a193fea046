#include "EmitterManager.h"

#include "Logger.h"

EmitterManager* EmitterManager::emitterManager = nullptr;
EmitterManager emitterManager;

EmitterManager::EmitterManager()
{
    emitterManager = this;
}

EmitterManager::~EmitterManager()
{
    if (emitterManager == this)
        emitterManager = nullptr;
}

bool EmitterManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The emitter manager is not built yet.");
    initialized = 1;
    return true;
}
