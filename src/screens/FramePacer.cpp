/*
 * Paces drawing from two facts: whether the picture may have changed, and when the next frame is
 * due. ShouldDraw only reads the state; FrameDrawn must follow each drawn frame, because it
 * records what was shown and sets the next due time.
 */
#include "FramePacer.h"

#include <algorithm>

void FramePacer::SetRefreshRate(uint32_t hertz)
{
    refreshPeriod = 1.0 / (hertz != 0 ? hertz : kDefaultRefreshRate);
}

bool FramePacer::ShouldDraw(double now, bool screenMoving, uint64_t eventsReceived) const
{
    const bool changed = !drawnOnce || screenMoving || movingWhenDrawn || eventsReceived != eventsWhenDrawn;
    return changed && now >= nextFrameTime;
}

void FramePacer::FrameDrawn(bool screenMoving, uint64_t eventsReceived, double frameStart, double swapStart,
                            double swapEnd)
{
    // At 60 Hz the limit is 15 ms. The flag then stays set until Reset, even if later swaps are
    // slower.
    if (drawnOnce && swapEnd - lastSwapEnd < refreshPeriod * 0.9)
        swapsOutrunRetrace = true;
    const double due = nextFrameTime;
    drawnOnce = true;
    movingWhenDrawn = screenMoving;
    eventsWhenDrawn = eventsReceived;
    lastSwapEnd = swapEnd;
    const bool returnedAtOnce = swapEnd - swapStart < refreshPeriod / 4.0;
    if (returnedAtOnce)
        nextFrameTime = swapStart + refreshPeriod;
    else if (swapsOutrunRetrace)
        nextFrameTime = std::max(frameStart + refreshPeriod * 0.75, due + refreshPeriod);
    else
        nextFrameTime = frameStart + refreshPeriod * 0.75;
}

void FramePacer::Reset()
{
    drawnOnce = false;
    movingWhenDrawn = false;
    nextFrameTime = 0.0;
    lastSwapEnd = 0.0;
    swapsOutrunRetrace = false;
}
