#include "SoundLoops.h"

#include "Logger.h"

SoundLoops* SoundLoops::soundLoops = nullptr;
SoundLoops soundLoops;

SoundLoops::SoundLoops()
{
    soundLoops = this;
}

SoundLoops::~SoundLoops()
{
    if (soundLoops == this)
        soundLoops = nullptr;
}

bool SoundLoops::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The sound loops is not built yet.");
    initialized = 1;
    return true;
}

void SoundLoops::Silence()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The sound loops is not built yet.");
}

void SoundLoops::SilencePlayerChannel()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The sound loops is not built yet.");
}

void SoundLoops::FadeDroneSounds()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The sound loops is not built yet.");
}

void SoundLoops::FadeOutPlayerChannel()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The sound loops is not built yet.");
}

void SoundLoops::StartDroneSounds()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The sound loops is not built yet.");
}
