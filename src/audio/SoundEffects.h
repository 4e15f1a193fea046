// The sound effect player.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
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
    // Sorts the sound effects with IDs in the range into their categories.
    void CategorizeSoundEffects(uint32_t firstID, uint32_t lastID);

    int32_t initialized = 0;
    // What the last categorisation was made for; all 0 makes the next one run in full.
    int32_t categorizationDone = 0;
    uint32_t categorizedCategories = 0;
    uint32_t categorizedSoundEffects = 0;
};

extern SoundEffects soundEffects;
