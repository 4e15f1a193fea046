#include "ParticleList.h"

#include "Logger.h"

ParticleList* ParticleList::particleList = nullptr;
ParticleList particleList;

ParticleList::ParticleList()
{
    particleList = this;
}

ParticleList::~ParticleList()
{
    if (particleList == this)
        particleList = nullptr;
}

bool ParticleList::InitializeParticles()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The particle list is not built yet.");
    initialized = 1;
    return true;
}
