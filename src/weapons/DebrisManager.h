// The data manager of debris records.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the debris manager is not there yet.
#pragma once

#include <cstdint>

class DebrisManager
{
public:
    static DebrisManager* debrisManager;

    DebrisManager();
    ~DebrisManager();
    DebrisManager(const DebrisManager&) = delete;
    DebrisManager& operator=(const DebrisManager&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern DebrisManager debrisManager;
