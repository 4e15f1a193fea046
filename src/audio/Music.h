// The song player.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the music is not there yet.
#pragma once

#include <cstdint>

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

    int32_t initialized = 0;
    double volumeLevel = 0.0;
    // The game area, from which the song information text is placed.
    double gameAreaWidth = 0.0;
    double gameAreaHeight = 0.0;
};

extern Music music;
