// The data manager of ambient sound layer records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the ambient sound layer manager is not there yet.
#pragma once

#include <cstdint>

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

    int32_t initialized = 0;
};

extern AmbientSoundLayerManager ambientSoundLayerManager;
