#include "ParticleManager.h"

#include "Logger.h"

ParticleManager* ParticleManager::particleManager = nullptr;
ParticleManager particleManager;

ParticleManager::ParticleManager()
{
    particleManager = this;
}

ParticleManager::~ParticleManager()
{
    if (particleManager == this)
        particleManager = nullptr;
}

bool ParticleManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The particle manager is not built yet.");
    initialized = 1;
    return true;
}

bool ParticleManager::ReadParticleResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The particle manager is not built yet; its records are not read.");
    return false;
}

bool ParticleManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The particle manager is not built yet; it holds no records to delete.");
    return true;
}
