// The sound loops.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the sound loops is not there yet.
#pragma once

#include <cstdint>

class SoundLoops
{
public:
    static SoundLoops* soundLoops;

    SoundLoops();
    ~SoundLoops();
    SoundLoops(const SoundLoops&) = delete;
    SoundLoops& operator=(const SoundLoops&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Stops every loop channel.
    void Silence();
    // Stops the player's own loop channel.
    void SilencePlayerChannel();
    // Fades every drone out; fades the player's channel out; starts the drones
    // of the objects in play again (a resumed game).
    void FadeDroneSounds();
    void FadeOutPlayerChannel();
    void StartDroneSounds();

    int32_t initialized = 0;
};

extern SoundLoops soundLoops;
