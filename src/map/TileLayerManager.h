// The data manager of tile layer records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the tile layer manager is not there yet.
#pragma once

#include <cstdint>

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

    int32_t initialized = 0;
};

extern TileLayerManager tileLayerManager;
