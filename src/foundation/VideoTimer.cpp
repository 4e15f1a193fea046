#include "VideoTimer.h"

#include "PlatformClock.h"

#include <cmath>

// The program's clock is the one global timer; every other (a world's, a
// test's) is a clock of its own, reached only by what it is lent to.
VideoTimer videoTimer;
VideoTimer* VideoTimer::videoTimer = &::videoTimer;

VideoTimer::VideoTimer() = default;

VideoTimer::~VideoTimer()
{
    // Nobody may reach a timer that is gone.
    if (videoTimer == this)
        videoTimer = nullptr;
}

VideoTimer::VideoTimer(VideoTimer& other)
{
    CopyTiming(other);
}

VideoTimer& VideoTimer::operator=(VideoTimer& other)
{
    if (this != &other)
        CopyTiming(other);
    return *this;
}

void VideoTimer::CopyTiming(const VideoTimer& other)
{
    frameTime = other.frameTime;
    for (int i = 0; i < 4; ++i)
        recentDurations[i] = other.recentDurations[i];
    clock = other.clock;
    clockOffset = other.clockOffset;
    longestFrame = other.longestFrame;
    shortestFrame = other.shortestFrame;
    extremesValid = other.extremesValid;
    frameCount = other.frameCount;
}

bool VideoTimer::operator==(VideoTimer& other)
{
    if (this == &other)
        return true;
    for (int i = 0; i < 4; ++i)
        if (recentDurations[i] != other.recentDurations[i])
            return false;
    return frameTime == other.frameTime && clock == other.clock && clockOffset == other.clockOffset &&
           longestFrame == other.longestFrame && shortestFrame == other.shortestFrame &&
           extremesValid == other.extremesValid && frameCount == other.frameCount;
}

double VideoTimer::GetCurrentTime()
{
    return platform::CurrentSeconds();
}

double VideoTimer::GetSuitableTimeRateModulator(double value)
{
    if (value > 0.05)
        return value * 0.2 / kStandardStep;
    return 1.0;
}

void VideoTimer::ResetTiming(VideoTimerMode newMode)
{
    mode = newMode;
    double now = GetCurrentTime();
    if (mode == videoTimerFixedStep)
    {
        // Whole steps of 0.01 s. Truncated in 64 bits: a 32-bit count of steps
        // overflows after 497 days of up-time.
        double steps = now / kStandardStep;
        double whole = (steps > 0.0 && steps < 9007199254740992.0) ? static_cast<double>(static_cast<uint64_t>(steps)) : 0.0;
        clock = whole * kStandardStep;
        frameTime = kStandardStep;
        for (double& duration : recentDurations)
            duration = kStandardStep;
    }
    else if (mode == videoTimerRealTime)
    {
        clock = now;
        frameTime = kInitialFrameTime;
        for (double& duration : recentDurations)
            duration = kInitialFrameTime;
    }
    frameCount = 0;
    clockOffset = 0.0;
    longestFrame = 0.0;
    shortestFrame = 1e9;
    extremesValid = 0;
}

void VideoTimer::TimeFrame()
{
    if (mode == videoTimerFixedStep)
    {
        frameTime = fixedStep;
        ++frameCount;
        clock += fixedStep;
        clockOffset += kStandardStep - fixedStep;
        return;
    }
    if (mode != videoTimerRealTime)
        return;

    double now = GetCurrentTime();
    // The game clock runs `clockOffset` behind the machine's (the frozen time is taken
    // out of it), so a stall is judged against the clock plus that offset. Judged against
    // the bare clock, any offset above the stall limit made every frame a "stall" with a
    // negative duration, and the average ran away below zero.
    if (now - clockOffset - clock > kStallLimit)
        clock = now - clockOffset - frameTime;
    double measured = now - clock - clockOffset;
    // The frame in which a freeze is taken out of the clock measures negative; it did
    // not last less than nothing, so the average takes it as 0 (the clock still moves back).
    double averaged = measured > 0.0 ? measured : 0.0;
    double average = (4.0 * frameTime - recentDurations[0] + averaged) * 0.25;
    recentDurations[0] = recentDurations[1];
    recentDurations[1] = recentDurations[2];
    recentDurations[2] = recentDurations[3];
    recentDurations[3] = averaged;
    // Above the stall limit the frame counts as one standard step; an average cut that
    // way can pull the next one below zero, and no frame lasts less than nothing.
    if (average > kStallLimit)
        frameTime = kStandardStep;
    else
        frameTime = average > 0.0 ? average : 0.0;
    ++frameCount;
    clock += measured;

    if (frameCount > kFramesBeforeExtremes)
    {
        if (extremesValid == 0)
        {
            longestFrame = frameTime;
            shortestFrame = frameTime;
            extremesValid = 1;
        }
        else if (frameTime > longestFrame)
            longestFrame = frameTime;
        else if (frameTime < shortestFrame)
            shortestFrame = frameTime;
    }
}
