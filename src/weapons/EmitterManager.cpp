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

bool EmitterManager::ReadEmitterResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The emitter manager is not built yet; its records are not read.");
    return false;
}

bool EmitterManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The emitter manager is not built yet; it holds no records to delete.");
    return true;
}
