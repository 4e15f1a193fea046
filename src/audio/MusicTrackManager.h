// The music track records.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the music track manager is not there yet.
#pragma once

#include <cstdint>

#include "ResourceManager.h"

class MResourceFile;

class MusicTrackManager
{
public:
    static MusicTrackManager* musicTrackManager;

    MusicTrackManager();
    ~MusicTrackManager();
    MusicTrackManager(const MusicTrackManager&) = delete;
    MusicTrackManager& operator=(const MusicTrackManager&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadMusicTrackResources(MResourceFile* file, ResourceManager::ProgressCallback callback);

    int32_t initialized = 0;
};

extern MusicTrackManager musicTrackManager;
