#include "General.h"

#include "Logger.h"
#include "VideoTimer.h"

General* General::general = nullptr;

General::General() : videoTimer(VideoTimer::videoTimer)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The settings are not built yet; only the time of the latest user event is kept.");
    general = this;
}

General::~General()
{
    if (general == this)
        general = nullptr;
}

void General::EventReceived()
{
    // Called for every input event: not traced.
    if (videoTimer != nullptr)
        lastEventTime = videoTimer->clock;
}
