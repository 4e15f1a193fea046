// The warp nexus.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the warp nexus is not there yet.
#pragma once

#include <cstdint>

class WarpNexus
{
public:
    static WarpNexus* warpNexus;

    WarpNexus();
    ~WarpNexus();
    WarpNexus(const WarpNexus&) = delete;
    WarpNexus& operator=(const WarpNexus&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern WarpNexus warpNexus;
