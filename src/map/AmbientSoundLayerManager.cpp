#include "AmbientSoundLayerManager.h"

#include "Logger.h"

AmbientSoundLayerManager* AmbientSoundLayerManager::ambientSoundLayerManager = nullptr;
AmbientSoundLayerManager ambientSoundLayerManager;

AmbientSoundLayerManager::AmbientSoundLayerManager()
{
    ambientSoundLayerManager = this;
}

AmbientSoundLayerManager::~AmbientSoundLayerManager()
{
    if (ambientSoundLayerManager == this)
        ambientSoundLayerManager = nullptr;
}

bool AmbientSoundLayerManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The ambient sound layer manager is not built yet.");
    initialized = 1;
    return true;
}

bool AmbientSoundLayerManager::ReadAmbientSoundLayerResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The ambient sound layer manager is not built yet; its records are not read.");
    return false;
}

bool AmbientSoundLayerManager::InitializeAmbientSoundLayer(uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The ambient sound layer manager is not built yet; InitializeAmbientSoundLayer does nothing.");
    return false;
}
