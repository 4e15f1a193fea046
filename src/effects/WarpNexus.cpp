#include "WarpNexus.h"

#include "Logger.h"

WarpNexus* WarpNexus::warpNexus = nullptr;
WarpNexus warpNexus;

WarpNexus::WarpNexus()
{
    warpNexus = this;
}

WarpNexus::~WarpNexus()
{
    if (warpNexus == this)
        warpNexus = nullptr;
}

bool WarpNexus::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The warp nexus is not built yet.");
    initialized = 1;
    return true;
}
