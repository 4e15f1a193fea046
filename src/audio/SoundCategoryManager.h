// The sound category records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the sound category manager is not there yet.
#pragma once

#include <cstdint>

class SoundCategoryManager
{
public:
    static SoundCategoryManager* soundCategoryManager;

    SoundCategoryManager();
    ~SoundCategoryManager();
    SoundCategoryManager(const SoundCategoryManager&) = delete;
    SoundCategoryManager& operator=(const SoundCategoryManager&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern SoundCategoryManager soundCategoryManager;
