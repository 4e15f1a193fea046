#include "FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One pass after another: what the screen did, the time, and whether it drew.
struct Pass
{
    double now;
    bool moving;
    uint64_t events;
    bool draws;
    double swapTakes; // seconds the swap of a drawn frame takes
};

void RunPasses(FramePacer& pacer, const char* name, const std::vector<Pass>& passes)
{
    for (size_t i = 0; i < passes.size(); ++i)
    {
        const Pass& pass = passes[i];
        const bool draws = pacer.ShouldDraw(pass.now, pass.moving, pass.events);
        EXPECT_EQ(draws, pass.draws) << name << ", pass " << i;
        if (draws)
            pacer.FrameDrawn(pass.moving, pass.events, pass.now, pass.now, pass.now + pass.swapTakes);
    }
}

TEST(FramePacer, DrawsOnlyWhatMayHaveChanged)
{
    constexpr double kBlocking = 0.016; // a swap that waits for the retrace
    FramePacer pacer;
    pacer.SetRefreshRate(60);
    RunPasses(pacer, "static screen",
        {{0.000, false, 0, true, kBlocking},    // the first frame is always drawn
         {0.020, false, 0, false, kBlocking},   // nothing moves, no event: no frame
         {1.000, false, 0, false, kBlocking},
         {1.005, false, 3, true, kBlocking},    // an event arrived
         {1.010, false, 3, false, kBlocking}});
    RunPasses(pacer, "moving, then settled",
        {{2.000, true, 3, true, kBlocking},
         {2.020, true, 3, true, kBlocking},     // a blocking swap paces by itself
         {2.040, false, 3, true, kBlocking},    // the settled picture is drawn once
         {2.060, false, 3, false, kBlocking}});
}

TEST(FramePacer, SwapsThatReturnAtOnceArePacedToTheRefreshRate)
{
    constexpr double kAtOnce = 0.0001;
    struct Case
    {
        uint32_t hertz;
        double period;
    };
    for (const Case& c : {Case{60, 1.0 / 60}, Case{0, 1.0 / 60}, Case{100, 0.01}})
    {
        FramePacer pacer;
        pacer.SetRefreshRate(c.hertz);
        EXPECT_DOUBLE_EQ(pacer.RefreshPeriod(), c.period);
        const double p = c.period;
        RunPasses(pacer, "moving",
            {{10.0, true, 0, true, kAtOnce},
             {10.0 + 0.3 * p, true, 0, false, kAtOnce},    // too soon after the last swap
             {10.0 + 0.9 * p, true, 0, false, kAtOnce},
             {10.0 + 1.01 * p, true, 0, true, kAtOnce},     // a period later
             {10.0 + 1.5 * p, false, 5, false, kAtOnce},    // changes wait for the period too
             {10.0 + 2.02 * p, false, 5, true, kAtOnce},
             {10.0 + 4.0 * p, false, 5, false, kAtOnce}});
    }
}

// A swap that copies the picture (a software renderer on X) takes a few
// milliseconds without waiting for the retrace: the next frame waits three
// quarters of a period from the start of the last one until two swaps have
// ended closer together than a retrace allows; from then on frames are due a
// whole period apart, counted from when each was due, so a late wake-up
// neither delays the ones after it nor lets the loop outrun the display.
TEST(FramePacer, SlowSwapsThatWaitForNoRetraceDoNotOutrunTheDisplay)
{
    constexpr double kCopy = 0.005;
    FramePacer pacer;
    pacer.SetRefreshRate(60);
    const double p = 1.0 / 60;
    RunPasses(pacer, "moving",
        {{5.0, true, 0, true, kCopy},
         {5.0 + 0.4 * p, true, 0, false, kCopy},
         {5.0 + 0.7 * p, true, 0, false, kCopy},
         {5.0 + 0.76 * p, true, 0, true, kCopy},    // its swap ends 0.76 period after the first's
         {5.0 + 1.2 * p, true, 0, false, kCopy},
         {5.0 + 1.6 * p, true, 0, false, kCopy},    // three quarters from its start is no longer enough
         {5.0 + 1.74 * p, true, 0, false, kCopy},
         {5.0 + 1.76 * p, true, 0, true, kCopy},    // a period after the frame before was due
         {5.0 + 2.7 * p, true, 0, false, kCopy},
         {5.0 + 2.8 * p, true, 0, true, kCopy},     // woken late
         {5.0 + 3.74 * p, true, 0, false, kCopy},
         {5.0 + 3.76 * p, true, 0, true, kCopy}}); // still on time after the late one
}

// Swaps that wait for the retrace keep the three-quarter rule, also on a
// display a little faster than the rate it reports (60 Hz reported, 16.5 ms
// a refresh): each frame starts just after the retrace its swap waited for.
// Frames due a period apart would start later every frame and, a few frames
// on, miss a retrace.
TEST(FramePacer, SwapsThatWaitForTheRetraceStartEachFrameAtTheRetrace)
{
    constexpr double kRetrace = 0.0165, kWakeUp = 0.0002;
    FramePacer pacer;
    pacer.SetRefreshRate(60);
    for (int frame = 0; frame < 120; ++frame)
    {
        const double start = 3.0 + frame * kRetrace + kWakeUp;
        const double swapStart = start + 0.004;
        ASSERT_TRUE(pacer.ShouldDraw(start, true, 0)) << "frame " << frame;
        pacer.FrameDrawn(true, 0, start, swapStart, 3.0 + (frame + 1) * kRetrace);
    }
}

TEST(FramePacer, ResetDrawsTheNextPass)
{
    FramePacer pacer;
    RunPasses(pacer, "before", {{0.0, false, 0, true, 0.0}, {1.0, false, 0, false, 0.0}});
    pacer.Reset();
    RunPasses(pacer, "after", {{2.0, false, 0, true, 0.0}, {3.0, false, 0, false, 0.0}});
}

} // namespace
