#include "MusicTrackPlayer.h"

#include "Logger.h"

MusicTrackPlayer* MusicTrackPlayer::musicTrackPlayer = nullptr;
MusicTrackPlayer musicTrackPlayer;

MusicTrackPlayer::MusicTrackPlayer()
{
    musicTrackPlayer = this;
}

MusicTrackPlayer::~MusicTrackPlayer()
{
    if (musicTrackPlayer == this)
        musicTrackPlayer = nullptr;
}

bool MusicTrackPlayer::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The music track player is not built yet.");
    initialized = 1;
    return true;
}

void MusicTrackPlayer::StopPlayingTrack()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The music track player is not built yet.");
}

void MusicTrackPlayer::Update()
{
    // Runs every frame: no track plays yet, and nothing to log.
}

void MusicTrackPlayer::FadeOutTrack()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The music track player is not built yet.");
    playState = 0;
}
