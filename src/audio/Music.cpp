#include "Music.h"

#include "Logger.h"

Music* Music::music = nullptr;
Music music;

Music::Music()
{
    music = this;
}

Music::~Music()
{
    if (music == this)
        music = nullptr;
}

bool Music::Initialize(const char* dataFolderName)
{
    TRACE_FUNCTION();
    (void)dataFolderName;
    LOG_MESSAGE("The music is not built yet.");
    initialized = 1;
    return true;
}

void Music::SetVolumeLevel(double level)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The music is not built yet.");
    volumeLevel = level < 0.0 ? 0.0 : (level > 1.0 ? 1.0 : level);
}

void Music::PauseSong()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The music is not built yet.");
}

void Music::RestartSong()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The music is not built yet.");
}

void Music::StartPlayingSong(MusicSongCategory category)
{
    TRACE_FUNCTION();
    LOG_FORMAT("The music is not built yet; no song of category %d starts.", static_cast<int>(category));
}

void Music::Update()
{
    // Runs every frame: nothing to keep playing yet, and nothing to log.
}

void Music::FadeOutSong()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The music is not built yet.");
}

void Music::FadeOutAndRestart(MusicSongCategory category)
{
    TRACE_FUNCTION();
    LOG_FORMAT("The music is not built yet; no song of category %d starts.", static_cast<int>(category));
}
