// Decides, pass by pass, whether the mode loop draws and swaps a frame.
//
// A frame is drawn only when the screen may look different from the last one
// drawn: something on it is moving, it was moving when the last frame was
// drawn (that frame is not the settled picture yet), a platform event arrived
// since (the window may have been uncovered or resized), or nothing has been
// drawn yet. A static screen costs no drawing at all.
//
// Drivers that honour the swap interval block in the swap until the retrace;
// software renderers return at once, or after copying the picture to the
// window (and waiting for their own drawing threads), which takes a few
// milliseconds but waits for no retrace. After a swap that returned in less
// than a quarter of a refresh period, the next frame waits until a whole
// period has passed since that swap. After a longer swap it waits until three
// quarters of a period have passed since the frame began: a swap that waited
// for the retrace has used up that time already (its next frame starts at
// once, in step with the display). Swaps that wait for the retrace never end
// less than nine tenths of a period apart; once two do, the swaps are known
// to wait for nothing, and from then on each frame is also due a whole period
// after the time the one before was due (not after it began, so a late wake-up
// does not slow the rate down): a slow copy cannot make the loop draw faster
// than the display shows. Either way a screen that moves all the time draws at
// about the display's rate, not at the loop's.
//
// The pacer only decides about drawing: the caller still steps what moves on
// every pass, so the game's speed does not depend on how often it draws.
#pragma once

#include <cstdint>

class FramePacer
{
public:
    // A display that reports no rate is taken as 60 Hz.
    static constexpr uint32_t kDefaultRefreshRate = 60;

    void SetRefreshRate(uint32_t hertz);
    double RefreshPeriod() const { return refreshPeriod; }

    bool ShouldDraw(double now, bool screenMoving, uint64_t eventsReceived) const;
    // The earliest time a frame of a moving screen may be drawn.
    double NextFrameTime() const { return nextFrameTime; }
    // Notes a frame drawn with the same facts ShouldDraw was given, when the
    // frame began, and when its swap began and ended.
    void FrameDrawn(bool screenMoving, uint64_t eventsReceived, double frameStart, double swapStart,
                    double swapEnd);
    // Forgets every frame drawn: the next pass draws.
    void Reset();

private:
    double refreshPeriod = 1.0 / kDefaultRefreshRate;
    bool drawnOnce = false;
    bool movingWhenDrawn = false;
    uint64_t eventsWhenDrawn = 0;
    // Earliest time of the next frame.
    double nextFrameTime = 0.0;
    // When the last frame's swap ended, and whether two swaps ended closer
    // together than a retrace allows.
    double lastSwapEnd = 0.0;
    bool swapsOutrunRetrace = false;
};
