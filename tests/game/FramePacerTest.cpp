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
// milliseconds without waiting for the retrace: the next frame still waits
// three quarters of a period from the start of the last one.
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
         {5.0 + 0.76 * p, true, 0, true, kCopy},
         {5.0 + 1.2 * p, true, 0, false, kCopy},
         {5.0 + 1.6 * p, true, 0, true, kCopy}});
}

TEST(FramePacer, ResetDrawsTheNextPass)
{
    FramePacer pacer;
    RunPasses(pacer, "before", {{0.0, false, 0, true, 0.0}, {1.0, false, 0, false, 0.0}});
    pacer.Reset();
    RunPasses(pacer, "after", {{2.0, false, 0, true, 0.0}, {3.0, false, 0, false, 0.0}});
}

} // namespace
