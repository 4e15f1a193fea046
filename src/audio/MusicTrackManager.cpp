#include "MusicTrackManager.h"

#include "Logger.h"

MusicTrackManager* MusicTrackManager::musicTrackManager = nullptr;
MusicTrackManager musicTrackManager;

MusicTrackManager::MusicTrackManager()
{
    musicTrackManager = this;
}

MusicTrackManager::~MusicTrackManager()
{
    if (musicTrackManager == this)
        musicTrackManager = nullptr;
}

bool MusicTrackManager::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The music track manager is not built yet.");
    initialized = 1;
    return true;
}

bool MusicTrackManager::ReadMusicTrackResources(MResourceFile*, ResourceManager::ProgressCallback)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The music track manager is not built yet; its records are not read.");
    return false;
}
