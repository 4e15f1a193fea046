// The data manager of type layer records.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the type layer manager is not there yet.
#pragma once

#include <cstdint>

#include "ResourceManager.h"

class MResourceFile;

class TypeLayerManager
{
public:
    static TypeLayerManager* typeLayerManager;

    TypeLayerManager();
    ~TypeLayerManager();
    TypeLayerManager(const TypeLayerManager&) = delete;
    TypeLayerManager& operator=(const TypeLayerManager&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadTypeLayerResources(MResourceFile* file, ResourceManager::ProgressCallback callback);
    // Sets up the type layer of a map.
    bool InitializeTypeLayer(uint32_t mapIndex);
    // Deletes the records with IDs in the inclusive range.
    bool DeleteResources(uint32_t firstID, uint32_t lastID);

    int32_t initialized = 0;
};

extern TypeLayerManager typeLayerManager;
