// The data manager of emitter records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the emitter manager is not there yet.
#pragma once

#include <cstdint>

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

    int32_t initialized = 0;
};

extern EmitterManager emitterManager;
