// The data manager of tile layer records.
//
// Not built yet: only what start-up, scenario loading and shutdown call is here, and each
// operation logs that the tile layer manager is not there yet.
#pragma once

#include <cstdint>

#include "ResourceManager.h"

class MResourceFile;

class TileLayerManager
{
public:
    static TileLayerManager* tileLayerManager;

    TileLayerManager();
    ~TileLayerManager();
    TileLayerManager(const TileLayerManager&) = delete;
    TileLayerManager& operator=(const TileLayerManager&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Reads the scenario's records from the open container.
    bool ReadTileLayerResources(MResourceFile* file, ResourceManager::ProgressCallback callback);
    // Sets up the tile layer of a map.
    bool InitializeTileLayer(uint32_t mapIndex);
    // Deletes the records with IDs in the inclusive range.
    bool DeleteResources(uint32_t firstID, uint32_t lastID);

    int32_t initialized = 0;
};

extern TileLayerManager tileLayerManager;
