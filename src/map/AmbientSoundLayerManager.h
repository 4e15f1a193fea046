// The data manager of ambient sound layer records.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the ambient sound layer manager is not there yet.
#pragma once

#include <cstdint>

#include "ResourceManager.h"

class MResourceFile;

class AmbientSoundLayerManager
{
public:
    static AmbientSoundLayerManager* ambientSoundLayerManager;

    AmbientSoundLayerManager();
    ~AmbientSoundLayerManager();
    AmbientSoundLayerManager(const AmbientSoundLayerManager&) = delete;
    AmbientSoundLayerManager& operator=(const AmbientSoundLayerManager&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadAmbientSoundLayerResources(MResourceFile* file, ResourceManager::ProgressCallback callback);
    // Sets up the ambient sound layer of a map.
    bool InitializeAmbientSoundLayer(uint32_t mapIndex);

    int32_t initialized = 0;
};

extern AmbientSoundLayerManager ambientSoundLayerManager;
