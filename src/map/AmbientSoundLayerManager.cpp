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
