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
