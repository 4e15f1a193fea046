#include "ParticleLayerManager.h"

#include "Logger.h"

ParticleLayerManager* ParticleLayerManager::particleLayerManager = nullptr;
ParticleLayerManager particleLayerManager;

ParticleLayerManager::ParticleLayerManager()
{
    particleLayerManager = this;
}

ParticleLayerManager::~ParticleLayerManager()
{
    if (particleLayerManager == this)
        particleLayerManager = nullptr;
}

bool ParticleLayerManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The particle layer manager is not built yet.");
    initialized = 1;
    return true;
}

bool ParticleLayerManager::ReadParticleLayerResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The particle layer manager is not built yet; its records are not read.");
    return false;
}

bool ParticleLayerManager::InitializeParticleLayer(uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The particle layer manager is not built yet; InitializeParticleLayer does nothing.");
    return false;
}
