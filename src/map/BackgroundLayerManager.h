// The data manager of background layer records.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the background layer manager is not there yet.
#pragma once

#include <cstdint>

#include "ResourceManager.h"

class MResourceFile;

class BackgroundLayerManager
{
public:
    static BackgroundLayerManager* backgroundLayerManager;

    BackgroundLayerManager();
    ~BackgroundLayerManager();
    BackgroundLayerManager(const BackgroundLayerManager&) = delete;
    BackgroundLayerManager& operator=(const BackgroundLayerManager&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadBackgroundLayerResources(MResourceFile* file, ResourceManager::ProgressCallback callback);
    // Sets up the background layer of a type (0 bottom, 1 middle, 2 top) for a map.
    bool InitializeBackgroundLayer(uint32_t layerType, uint32_t mapIndex);
    // Deletes the records with IDs in the inclusive range.
    bool DeleteResources(uint32_t firstID, uint32_t lastID);

    int32_t initialized = 0;
};

extern BackgroundLayerManager backgroundLayerManager;
