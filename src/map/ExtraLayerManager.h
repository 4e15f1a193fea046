// The data manager of extra layer records.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the extra layer manager is not there yet.
#pragma once

#include <cstdint>

#include "ResourceManager.h"

class MResourceFile;

class ExtraLayerManager
{
public:
    static ExtraLayerManager* extraLayerManager;

    ExtraLayerManager();
    ~ExtraLayerManager();
    ExtraLayerManager(const ExtraLayerManager&) = delete;
    ExtraLayerManager& operator=(const ExtraLayerManager&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadExtraLayerResources(MResourceFile* file, ResourceManager::ProgressCallback callback);
    // Sets up the extra layer of a map.
    bool InitializeExtraLayer(uint32_t mapIndex);
    // Deletes the records with IDs in the inclusive range.
    bool DeleteResources(uint32_t firstID, uint32_t lastID);

    int32_t initialized = 0;
};

extern ExtraLayerManager extraLayerManager;
