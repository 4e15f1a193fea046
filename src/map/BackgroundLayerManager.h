// The data manager of background layer records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the background layer manager is not there yet.
#pragma once

#include <cstdint>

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

    int32_t initialized = 0;
};

extern BackgroundLayerManager backgroundLayerManager;
