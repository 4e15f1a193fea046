#include "SoundCategoryManager.h"

#include "Logger.h"

SoundCategoryManager* SoundCategoryManager::soundCategoryManager = nullptr;
SoundCategoryManager soundCategoryManager;

SoundCategoryManager::SoundCategoryManager()
{
    soundCategoryManager = this;
}

SoundCategoryManager::~SoundCategoryManager()
{
    if (soundCategoryManager == this)
        soundCategoryManager = nullptr;
}

bool SoundCategoryManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The sound category manager is not built yet.");
    initialized = 1;
    return true;
}

bool SoundCategoryManager::ReadSoundCategoryResources(MResourceFile*)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The sound category manager is not built yet; its records are not read.");
    return false;
}

bool SoundCategoryManager::DeleteResources(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The sound category manager is not built yet; it holds no records to delete.");
    return true;
}

bool SoundCategoryManager::GetResourceIndex(uint32_t, uint32_t*) const
{
    return false;
}
