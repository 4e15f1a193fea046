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

bool SoundEffectManager::ReadSoundEffectResources(MResourceFile*, uint32_t, uint32_t, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The sound effect manager is not built yet; its records are not read.");
    return false;
}

bool SoundEffectManager::ReadSoundEffectResource(MResourceFile*, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The sound effect manager is not built yet; its records are not read.");
    return false;
}

bool SoundEffectManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The sound effect manager is not built yet; it holds no records to delete.");
    return true;
}

bool SoundEffectManager::GetResourceIndex(uint32_t, uint32_t*) const
{
    return false;
}
