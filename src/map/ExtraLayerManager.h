// The data manager of extra layer records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the extra layer manager is not there yet.
#pragma once

#include <cstdint>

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

    int32_t initialized = 0;
};

extern ExtraLayerManager extraLayerManager;
