// The sound effect records.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the sound effect manager is not there yet.
#pragma once

#include <cstdint>

#include "ResourceManager.h"

class MResourceFile;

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
    // Reads the sound effects with IDs in the inclusive range.
    bool ReadSoundEffectResources(MResourceFile* file, uint32_t firstID, uint32_t lastID, ResourceManager::ProgressCallback callback);
    // Reads one sound effect; whether it loaded.
    bool ReadSoundEffectResource(MResourceFile* file, uint32_t resourceID);
    // Deletes the records with IDs in the inclusive range.
    bool DeleteResources(uint32_t firstID, uint32_t lastID);
    // The position of the record with that ID; it holds no records yet, so
    // none is found (and the caller's own failure line says which).
    bool GetResourceIndex(uint32_t resourceID, uint32_t* outIndex = nullptr) const;

    int32_t initialized = 0;
};

extern SoundEffectManager soundEffectManager;
