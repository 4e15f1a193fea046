// The sound effect player.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the sound effects is not there yet.
#pragma once

#include <cstdint>

// Which playing sound a request may take the channel of when none is free.
enum SoundEffectsPriority : int32_t
{
    soundEffectsPriorityOrdinary = 0, // any request may take its channel
    soundEffectsPriorityHigh = 1,     // only another high request, and only when no ordinary channel can be had
};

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
    // Plays a sound resource (`voice`: at the vocal volume); its length through `duration`.
    // Not built yet: plays nothing and answers false.
    bool PlaySoundEffectResource(uint32_t index, SoundEffectsPriority priority, double* duration, double delay,
                                 bool voice, int16_t* channel);
    // The length of a sound resource in seconds. Not built yet: answers false.
    bool GetSoundEffectDuration(uint32_t index, double* duration);

    int32_t initialized = 0;
    // What the last categorisation was made for; all 0 makes the next one run in full.
    int32_t categorizationDone = 0;
    uint32_t categorizedCategories = 0;
    uint32_t categorizedSoundEffects = 0;
};

extern SoundEffects soundEffects;
