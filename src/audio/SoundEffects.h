// The sound effect player.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the sound effects is not there yet.
#pragma once

#include <cstdint>

class SoundEffects
{
public:
    static SoundEffects* soundEffects;

    SoundEffects();
    ~SoundEffects();
    SoundEffects(const SoundEffects&) = delete;
    SoundEffects& operator=(const SoundEffects&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Stops every effect channel.
    void Silence();

    int32_t initialized = 0;
};

extern SoundEffects soundEffects;
