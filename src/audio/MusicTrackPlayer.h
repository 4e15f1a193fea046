// The music track player.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the music track player is not there yet.
#pragma once

#include <cstdint>

class MusicTrackPlayer
{
public:
    static MusicTrackPlayer* musicTrackPlayer;

    MusicTrackPlayer();
    ~MusicTrackPlayer();
    MusicTrackPlayer(const MusicTrackPlayer&) = delete;
    MusicTrackPlayer& operator=(const MusicTrackPlayer&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Stops the playing track.
    void StopPlayingTrack();
    // Keeps the level's tracks playing; runs every frame.
    void Update();
    // A one-second fade-out of the level's tracks.
    void FadeOutTrack();

    int32_t initialized = 0;
    // 0 stopped, 1 playing, 2 fading out.
    int32_t playState = 0;
    int32_t trackStarted = 0;
};

extern MusicTrackPlayer musicTrackPlayer;
