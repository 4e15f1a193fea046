// The data manager of emitter records.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the emitter manager is not there yet.
#pragma once

#include <cstdint>

#include "ResourceManager.h"

class MResourceFile;

class EmitterManager
{
public:
    static EmitterManager* emitterManager;

    EmitterManager();
    ~EmitterManager();
    EmitterManager(const EmitterManager&) = delete;
    EmitterManager& operator=(const EmitterManager&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadEmitterResources(MResourceFile* file, ResourceManager::ProgressCallback callback);
    // Deletes the records with IDs in the inclusive range.
    bool DeleteResources(uint32_t firstID, uint32_t lastID);

    int32_t initialized = 0;
};

extern EmitterManager emitterManager;
