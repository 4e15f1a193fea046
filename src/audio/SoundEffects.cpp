#include "SoundEffects.h"

#include "Logger.h"

SoundEffects* SoundEffects::soundEffects = nullptr;
SoundEffects soundEffects;

SoundEffects::SoundEffects()
{
    soundEffects = this;
}

SoundEffects::~SoundEffects()
{
    if (soundEffects == this)
        soundEffects = nullptr;
}

bool SoundEffects::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The sound effects is not built yet.");
    initialized = 1;
    return true;
}

void SoundEffects::Silence()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The sound effects is not built yet.");
}

void SoundEffects::CategorizeSoundEffects(uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The sound effects is not built yet; CategorizeSoundEffects does nothing.");
}

bool SoundEffects::PlaySoundEffectResource(uint32_t, SoundEffectsPriority, double*, double, bool, int16_t*)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The sound effects is not built yet; PlaySoundEffectResource plays nothing.");
    return false;
}

bool SoundEffects::GetSoundEffectDuration(uint32_t, double*)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The sound effects is not built yet; GetSoundEffectDuration knows no sound.");
    return false;
}
