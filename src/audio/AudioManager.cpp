#include "AudioManager.h"

#include "Logger.h"

AudioManager* AudioManager::audioManager = nullptr;
AudioManager audioManager;

AudioManager::AudioManager()
{
    audioManager = this;
}

AudioManager::~AudioManager()
{
    if (audioManager == this)
        audioManager = nullptr;
}

bool AudioManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The audio manager is not built yet.");
    initialized = 1;
    return true;
}

bool AudioManager::AddAudioResourcesFromFile(MResourceFile* file, uint32_t firstID, uint32_t lastID)
{
    TRACE_FUNCTION();
    (void)file;
    (void)firstID;
    (void)lastID;
    LOG_MESSAGE("The audio manager is not built yet.");
    return true;
}

void AudioManager::IndentifyAudioCategories()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The audio manager is not built yet.");
}

void AudioManager::SetAudioCategoryType(int32_t category, int32_t type)
{
    TRACE_FUNCTION();
    (void)category;
    (void)type;
    LOG_MESSAGE("The audio manager is not built yet.");
}

void AudioManager::PlaySound(uint32_t category, double* duration)
{
    TRACE_FUNCTION();
    (void)category;
    if (duration != nullptr)
        *duration = 0.0;
    LOG_MESSAGE("The audio manager is not built yet.");
}
