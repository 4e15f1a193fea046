// The interface sounds.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the audio manager is not there yet.
#pragma once

#include <cstdint>

class MResourceFile;

class AudioManager
{
public:
    static AudioManager* audioManager;

    AudioManager();
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Loads the audio resources of the range from an open container.
    bool AddAudioResourcesFromFile(MResourceFile* file, uint32_t firstID, uint32_t lastID);
    // Groups the loaded sounds into categories.
    void IndentifyAudioCategories();
    // Sets one category's type.
    void SetAudioCategoryType(int32_t category, int32_t type);
    // Plays a random sound of an interface-sound category; its length in
    // seconds goes through `duration` when one is given.
    void PlaySound(uint32_t category, double* duration);

    int32_t initialized = 0;
    // Cleared when sound is taken out of service.
    int32_t active = 0;
};

extern AudioManager audioManager;
