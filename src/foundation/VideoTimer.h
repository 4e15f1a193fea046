// Frame timing and the game clock.
//
// The program's clock is the global `videoTimer`, reached through
// `VideoTimer::videoTimer`: the screens, sounds, movies and events time by it.
// A world keeps a clock of its own (`World::timer`) and lends it to what it
// runs; a timer constructed anywhere else is a clock of its own too.
// The main loop calls TimeFrame() once per frame; everything that moves advances by
// FrameDuration(): the fixed step in fixed-step mode, the running average of the last
// four frames in real-time mode. Times are seconds. Nothing here writes to the log:
// it runs every frame.
#pragma once

#include <cstdint>

enum VideoTimerMode : int32_t
{
    videoTimerFixedStep = 0,
    videoTimerRealTime = 1
};

class VideoTimer
{
public:
    static constexpr double kStandardStep = 0.01;
    static constexpr double kInitialFrameTime = 1.0 / 30.0;
    static constexpr double kStallLimit = 0.2;
    static constexpr uint32_t kFramesBeforeExtremes = 100;

    static VideoTimer* videoTimer;

    VideoTimer();
    ~VideoTimer();
    // Copies carry the timing state, not the mode or the fixed step.
    VideoTimer(VideoTimer& other);
    VideoTimer& operator=(VideoTimer& other);
    bool operator==(VideoTimer& other);

    void ResetTiming(VideoTimerMode newMode);
    void TimeFrame();
    // Seconds on the machine's monotonic clock.
    static double GetCurrentTime();
    double GetMaxFrameTime() const { return longestFrame; }
    double GetMinFrameTime() const { return shortestFrame; }
    static double GetSuitableTimeRateModulator(double value);

    // The frame duration every user takes.
    double FrameDuration() const { return mode == videoTimerFixedStep ? fixedStep : frameTime; }

    VideoTimerMode mode = videoTimerFixedStep;
    double frameTime = kInitialFrameTime;
    double recentDurations[4] = {kInitialFrameTime, kInitialFrameTime, kInitialFrameTime, kInitialFrameTime};
    double clock = 0.0;
    double clockOffset = 0.0;
    double longestFrame = 0.0;
    double shortestFrame = 1e9;
    int32_t extremesValid = 0;
    uint32_t frameCount = 0;
    double fixedStep = kStandardStep;

private:
    void CopyTiming(const VideoTimer& other);
};

extern VideoTimer videoTimer;
