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

void ParticleList::StartParticle(int32_t, double, double, double, double, double, int32_t)
{
    LOG_MESSAGE("The particle list is not built yet; StartParticle starts nothing.");
}

void ParticleList::StartParticleCluster(int32_t, int32_t, double, double, double, double, double)
{
    LOG_MESSAGE("The particle list is not built yet; StartParticleCluster starts nothing.");
}

const ParticleOperations particleOperations = {
    [](int32_t kind, double x, double y, double velocity, double bearing, double height, int32_t parent) {
        particleList.StartParticle(kind, x, y, velocity, bearing, height, parent);
    },
    [](int32_t kind, int32_t count, double x, double y, double angle, double velocityX, double velocityY) {
        particleList.StartParticleCluster(kind, count, x, y, angle, velocityX, velocityY);
    },
};
