// The song player.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the music is not there yet.
#pragma once

#include <cstdint>

// The song categories.
enum MusicSongCategory : int32_t
{
    kMusicSongInterface = 0,
    kMusicSongGame = 1,
    kMusicSongWin = 2,
};

class Music
{
public:
    static Music* music;

    Music();
    ~Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // Takes the inventory of the song files.
    bool Initialize(const char* dataFolderName);
    // Stores the level, clamped to 0 to 1.
    void SetVolumeLevel(double level);
    // Pauses the song being played.
    void PauseSong();
    // Resumes the paused song.
    void RestartSong();
    // Starts a random song of the category.
    void StartPlayingSong(MusicSongCategory category);
    // Keeps the song playing; runs every frame.
    void Update();
    // A one-second fade-out of the song playing.
    void FadeOutSong();
    // Fades the song out, then starts a song of the category.
    void FadeOutAndRestart(MusicSongCategory category);

    int32_t initialized = 0;
    double volumeLevel = 0.0;
    // The game area, from which the song information text is placed.
    double gameAreaWidth = 0.0;
    double gameAreaHeight = 0.0;
};

extern Music music;
