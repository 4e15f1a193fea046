#include "SoundEffectManager.h"

#include "Logger.h"

SoundEffectManager* SoundEffectManager::soundEffectManager = nullptr;
SoundEffectManager soundEffectManager;

SoundEffectManager::SoundEffectManager()
{
    soundEffectManager = this;
}

SoundEffectManager::~SoundEffectManager()
{
    if (soundEffectManager == this)
        soundEffectManager = nullptr;
}

bool SoundEffectManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The sound effect manager is not built yet.");
    initialized = 1;
    return true;
}
