/*
 * Drives the frame timer with a clock moved by hand, so every duration is exact and no test waits.
 * In fixed-step mode the timer advances by its own step whatever the clock says; in real-time mode
 * it follows the clock and smooths the frame time over four frames. The fixture saves the global
 * timer pointer and restores it afterwards, because some tests point it at timers on their own
 * stack. Most tests call ResetTiming first to choose the mode and take the starting time.
 */
#include "PlatformClock.h"
#include "VideoTimer.h"

#include <gtest/gtest.h>

namespace {

// Time in seconds, shared by all tests in this file; SetUp puts it back to 1000 each time.
double fakeNow = 0.0;
double FakeClock() { return fakeNow; }

// A timer of its own on a clock the test moves by hand.
class VideoTimerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = VideoTimer::videoTimer;
        fakeNow = 1000.0;
        platform::SetClockOverride(FakeClock);
    }
    void TearDown() override
    {
        // A null override brings back the real clock, so later tests in the process don't run on
        // the frozen one.
        platform::SetClockOverride(nullptr);
        VideoTimer::videoTimer = saved;
    }
    // Ends a frame `seconds` after the previous one.
    void Frame(VideoTimer& timer, double seconds)
    {
        fakeNow += seconds;
        timer.TimeFrame();
    }
    VideoTimer* saved = nullptr;
};

// The program's clock is the global timer; a timer made anywhere else (a
// world's, a test's) starts as any other but never becomes the program's,
// nor stops being it when it goes.
TEST_F(VideoTimerTest, AClockOfItsOwnStartsInFixedStepAndLeavesTheProgramsClockAlone)
{
    VideoTimer program;
    VideoTimer::videoTimer = &program;
    {
        VideoTimer own;
        EXPECT_EQ(VideoTimer::videoTimer, &program);
        EXPECT_EQ(own.mode, videoTimerFixedStep);
        // The stored frame time starts at 1/30, yet FrameDuration answers 0.01, because in
        // fixed-step mode it reports the step.
        EXPECT_DOUBLE_EQ(own.frameTime, 1.0 / 30.0);
        EXPECT_DOUBLE_EQ(own.FrameDuration(), 0.01);
        EXPECT_EQ(own.GetMaxFrameTime(), 0.0);
        // The extremes start at 0 and 1e9 so that the first recorded frame replaces both.
        EXPECT_EQ(own.GetMinFrameTime(), 1e9);
        own.TimeFrame();
        EXPECT_DOUBLE_EQ(own.clock, 0.01);
        EXPECT_DOUBLE_EQ(program.clock, 0.0);
    }
    EXPECT_EQ(VideoTimer::videoTimer, &program);
}

// A program's clock that is gone is no longer reachable.
TEST_F(VideoTimerTest, AProgramsClockThatIsGoneIsNoLongerReachable)
{
    {
        VideoTimer program;
        // The timer dies at the end of this block while the global pointer still names it, so its
        // destructor has to clear the pointer or it would dangle.
        VideoTimer::videoTimer = &program;
    }
    EXPECT_EQ(VideoTimer::videoTimer, nullptr);
}

TEST_F(VideoTimerTest, FixedStepStartsOnWholeStepsAndIgnoresRealTime)
{
    VideoTimer timer;
    fakeNow = 12.3456;
    timer.ResetTiming(videoTimerFixedStep);
    // The start is cut down to whole hundredths: 12.3456 becomes 1234 steps, or 12.34.
    EXPECT_NEAR(timer.clock, 12.34, 1e-9);
    EXPECT_DOUBLE_EQ(timer.frameTime, 0.01);
    const double start = timer.clock;
    // These add up to 3.501 s of real time, but the clock moves only by four steps of 0.01.
    for (double realStep : {0.5, 0.0, 0.001, 3.0})
        Frame(timer, realStep);
    EXPECT_EQ(timer.frameCount, 4u);
    EXPECT_NEAR(timer.clock, start + 0.04, 1e-12);
    EXPECT_DOUBLE_EQ(timer.clockOffset, 0.0);
    EXPECT_DOUBLE_EQ(timer.FrameDuration(), 0.01);
}

TEST_F(VideoTimerTest, FixedStepWithOwnStepGrowsTheOffset)
{
    VideoTimer timer;
    timer.ResetTiming(videoTimerFixedStep);
    timer.fixedStep = 0.02;
    const double start = timer.clock;
    Frame(timer, 1.0);
    Frame(timer, 1.0);
    EXPECT_NEAR(timer.clock, start + 0.04, 1e-12);
    // Each frame runs 0.01 further than the default step, and the offset falls by that surplus,
    // giving -0.02 after two frames.
    EXPECT_NEAR(timer.clockOffset, -0.02, 1e-12);
    EXPECT_DOUBLE_EQ(timer.FrameDuration(), 0.02);
}

TEST_F(VideoTimerTest, FixedStepAfterLongUpTimeStillStartsOnWholeSteps)
{
    // 600 days of up-time: more hundredths than 32 bits hold.
    VideoTimer timer;
    // That is 5,184,000,025 whole hundredths, while an unsigned 32-bit count ends at
    // 4,294,967,295.
    fakeNow = 600.0 * 86400.0 + 0.257;
    timer.ResetTiming(videoTimerFixedStep);
    EXPECT_NEAR(timer.clock, 600.0 * 86400.0 + 0.25, 1e-6);
}

TEST_F(VideoTimerTest, RealTimeAveragesTheLastFourFrames)
{
    VideoTimer timer;
    timer.ResetTiming(videoTimerRealTime);
    EXPECT_DOUBLE_EQ(timer.clock, 1000.0);
    Frame(timer, 1.0 / 30.0);
    EXPECT_NEAR(timer.frameTime, 1.0 / 30.0, 1e-12);

    // Four frames of 0.02 replace the four of 1/30 one at a time.
    double expected = 1.0 / 30.0;
    for (int i = 0; i < 4; ++i)
    {
        Frame(timer, 0.02);
        // The average times four stands for the running sum: the oldest duration leaves, the new
        // one enters. The first pass gives (4/30 - 1/30 + 0.02) / 4 = 0.03, and the fourth reaches
        // 0.02.
        expected = (4.0 * expected - 1.0 / 30.0 + 0.02) * 0.25;
        EXPECT_NEAR(timer.frameTime, expected, 1e-12) << "frame " << i;
    }
    EXPECT_NEAR(timer.frameTime, 0.02, 1e-12);
    EXPECT_NEAR(timer.clock, fakeNow, 1e-9);
    EXPECT_DOUBLE_EQ(timer.FrameDuration(), timer.frameTime);
}

TEST_F(VideoTimerTest, StallCountsAsOneAverageFrame)
{
    VideoTimer timer;
    timer.ResetTiming(videoTimerRealTime);
    // Half a second counts as a stall, so the current average is stored in its place. The clock
    // still follows the full real time.
    Frame(timer, 0.5);
    EXPECT_NEAR(timer.frameTime, 1.0 / 30.0, 1e-12);
    EXPECT_NEAR(timer.recentDurations[3], 1.0 / 30.0, 1e-12);
    EXPECT_NEAR(timer.clock, fakeNow, 1e-9);
    // Frames that each stall keep the average where it was.
    for (int i = 0; i < 10; ++i)
        Frame(timer, 0.3);
    EXPECT_NEAR(timer.frameTime, 1.0 / 30.0, 1e-12);
    EXPECT_EQ(timer.frameCount, 11u);
}

// The first frame averages 0.959 / 4 = 0.23975, above the limit, so it is cut to 0.01. The next
// sum starts from four times that cut value, not from the stored durations, and gives 0.0075.
TEST_F(VideoTimerTest, AverageAboveTheLimitIsCutToOneStepAndCarries)
{
    VideoTimer timer;
    timer.ResetTiming(videoTimerRealTime);
    timer.frameTime = 0.19;
    timer.recentDurations[0] = 0.0;
    timer.recentDurations[1] = 0.19;
    timer.recentDurations[2] = 0.19;
    timer.recentDurations[3] = 0.19;
    Frame(timer, 0.199); // (0.76 - 0 + 0.199) / 4 > 0.2
    EXPECT_DOUBLE_EQ(timer.frameTime, 0.01);
    Frame(timer, 0.18); // from 0.01: (0.04 - 0.19 + 0.18) / 4
    EXPECT_NEAR(timer.frameTime, (0.04 - 0.19 + 0.18) * 0.25, 1e-9);
}

// The sum comes from the average, so it can be smaller than the oldest duration taken out of it.
// Here the result would be -0.03725, and it is held at zero.
TEST_F(VideoTimerTest, FrameTimeNeverGoesBelowZero)
{
    VideoTimer timer;
    timer.ResetTiming(videoTimerRealTime);
    timer.frameTime = 0.01;
    for (double& duration : timer.recentDurations)
        duration = 0.19;
    Frame(timer, 0.001); // (0.04 - 0.19 + 0.001) / 4 < 0
    EXPECT_EQ(timer.frameTime, 0.0);
}

TEST_F(VideoTimerTest, FreezeTakenOutOfTheClockKeepsTheAverageSound)
{
    VideoTimer timer;
    timer.ResetTiming(videoTimerRealTime);
    for (int i = 0; i < 4; ++i)
        Frame(timer, 0.02);
    // A 5 s freeze of play, timed frame by frame, then taken out of the clock.
    const double freezeStart = timer.clock;
    for (int i = 0; i < 250; ++i)
        Frame(timer, 0.02);
    // The clock is real time minus the offset, so the next frame finds it about 4.98 s behind the
    // previous one. That backward jump must not make the average negative.
    timer.clockOffset += timer.clock - freezeStart;
    Frame(timer, 0.02);
    EXPECT_NEAR(timer.clock, fakeNow - timer.clockOffset, 1e-9);
    EXPECT_GE(timer.frameTime, 0.0);
    // Afterwards frames are measured normally again, not as stalls.
    for (int i = 0; i < 8; ++i)
        Frame(timer, 0.02);
    EXPECT_NEAR(timer.frameTime, 0.02, 1e-9);
    EXPECT_NEAR(timer.clock, fakeNow - timer.clockOffset, 1e-9);
}

TEST_F(VideoTimerTest, ExtremesStartAfterOneHundredFrames)
{
    VideoTimer timer;
    timer.ResetTiming(videoTimerRealTime);
    // The first hundred frames are left out of the extremes, which keeps the settling from the
    // 1/30 start out of them.
    for (int i = 0; i < 100; ++i)
        Frame(timer, 0.02);
    EXPECT_EQ(timer.GetMaxFrameTime(), 0.0);
    EXPECT_EQ(timer.GetMinFrameTime(), 1e9);
    Frame(timer, 0.02);
    EXPECT_EQ(timer.GetMaxFrameTime(), timer.frameTime);
    EXPECT_EQ(timer.GetMinFrameTime(), timer.frameTime);
    // Extremes follow the average, not the raw frame: (0.08 - 0.02 + 0.1) / 4 = 0.04. That peak
    // stays as the maximum after the short frames pull the average down to 0.01.
    Frame(timer, 0.1);
    EXPECT_EQ(timer.GetMaxFrameTime(), timer.frameTime);
    for (int i = 0; i < 8; ++i)
        Frame(timer, 0.01);
    EXPECT_NEAR(timer.GetMinFrameTime(), 0.01, 1e-9);
    EXPECT_GT(timer.GetMaxFrameTime(), 0.03);
}

TEST_F(VideoTimerTest, UnknownModeDoesNothing)
{
    VideoTimer timer;
    timer.mode = static_cast<VideoTimerMode>(7);
    Frame(timer, 0.5);
    EXPECT_EQ(timer.frameCount, 0u);
    EXPECT_EQ(timer.clock, 0.0);
}

TEST_F(VideoTimerTest, RateModulator)
{
    struct Case { double value, expected; };
    // The nonzero values come out twenty times as large, as 0.25 gives 5, while 0 gives 1 instead
    // of stopping time.
    for (const Case& c : {Case{0.05, 1.0}, Case{0.1, 2.0}, Case{0.0, 1.0}, Case{0.25, 5.0}})
        EXPECT_DOUBLE_EQ(VideoTimer::GetSuitableTimeRateModulator(c.value), c.expected) << c.value;
}

TEST_F(VideoTimerTest, CopiesCarryTimingButNotModeOrStep)
{
    VideoTimer timer;
    timer.ResetTiming(videoTimerRealTime);
    timer.fixedStep = 0.02;
    Frame(timer, 0.02);
    VideoTimer copy(timer);
    // Equality covers the timing state only. The two compare equal although the copy is back in
    // fixed-step mode with the default step of 0.01.
    EXPECT_TRUE(copy == timer);
    EXPECT_EQ(copy.mode, videoTimerFixedStep);
    EXPECT_EQ(copy.fixedStep, 0.01);
    EXPECT_EQ(copy.clock, timer.clock);
    Frame(timer, 0.02);
    EXPECT_FALSE(copy == timer);
    copy = timer;
    EXPECT_TRUE(copy == timer);
    VideoTimer& same = copy; // assigned to itself
    copy = same;
    EXPECT_TRUE(copy == copy);
}

TEST_F(VideoTimerTest, TickCountIsSixtiethsOfTheSameClock)
{
    fakeNow = 10.0;
    EXPECT_EQ(platform::TickCount(), 600u);
    fakeNow = 1.0166; // 1016 ms -> 60.96 ticks
    EXPECT_EQ(platform::TickCount(), 60u);
    // From here the real clock runs. Two quick reads may be equal, so the check asks only that
    // time doesn't go back.
    platform::SetClockOverride(nullptr);
    const double a = VideoTimer::GetCurrentTime();
    const double b = VideoTimer::GetCurrentTime();
    EXPECT_GE(b, a);
}

} // namespace
