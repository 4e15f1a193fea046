// The sound effect records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the sound effect manager is not there yet.
#pragma once

#include <cstdint>

class SoundEffectManager
{
public:
    static SoundEffectManager* soundEffectManager;

    SoundEffectManager();
    ~SoundEffectManager();
    SoundEffectManager(const SoundEffectManager&) = delete;
    SoundEffectManager& operator=(const SoundEffectManager&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern SoundEffectManager soundEffectManager;
