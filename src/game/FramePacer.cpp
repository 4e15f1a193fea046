/*
 * Skips drawing while nothing has changed or the next frame is not yet due, judged from what the
 * last drawn frame recorded.
 */
#include "FramePacer.h"

void FramePacer::SetRefreshRate(uint32_t hertz)
{
    refreshPeriod = 1.0 / (hertz != 0 ? hertz : kDefaultRefreshRate);
}

bool FramePacer::ShouldDraw(double now, bool screenMoving, uint64_t eventsReceived) const
{
    // movingWhenDrawn grants one more frame after motion stops, showing the final position.
    const bool changed = !drawnOnce || screenMoving || movingWhenDrawn || eventsReceived != eventsWhenDrawn;
    return changed && now >= nextFrameTime;
}

void FramePacer::FrameDrawn(bool screenMoving, uint64_t eventsReceived, double frameStart, double swapStart,
                            double swapEnd)
{
    drawnOnce = true;
    movingWhenDrawn = screenMoving;
    eventsWhenDrawn = eventsReceived;
    // At 60 Hz a swap under about 4.2 ms counts as not having waited, so the next frame is due
    // 16.7 ms after the swap began, otherwise 12.5 ms after the frame began.
    const bool returnedAtOnce = swapEnd - swapStart < refreshPeriod / 4.0;
    nextFrameTime = returnedAtOnce ? swapStart + refreshPeriod : frameStart + refreshPeriod * 0.75;
}

void FramePacer::Reset()
{
    // Clearing this forces a change, so the old eventsWhenDrawn can stay.
    drawnOnce = false;
    movingWhenDrawn = false;
    nextFrameTime = 0.0;
}
