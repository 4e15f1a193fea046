// The event loop's timer on a clock driven by hand: a timer that postpones
// itself is called when it falls due, not at every interval.
#include "PlatformEventLoop.h"

#include <gtest/gtest.h>

#include "PlatformClock.h"

namespace {

// Every reading of the clock moves it on by a millisecond, so the loop's
// passes move time forward whether or not it waits.
double fakeNow = 0.0;
double Ticking()
{
    fakeNow += 0.001;
    return fakeNow;
}

struct TimerRun
{
    double postponeBy = 0.0; // after each fire; 0: never
    double endAt = 0.0;
    int fires = 0;
};
TimerRun run;

void Fire(void*)
{
    ++run.fires;
    const double now = platform::CurrentSeconds();
    if (now >= run.endAt)
    {
        platform::QuitApplicationEventLoop();
        return;
    }
    if (run.postponeBy > 0.0)
    {
        platform::PostponeEventLoopTimer(now + run.postponeBy);
        // An earlier time never brings the timer forward.
        platform::PostponeEventLoopTimer(now);
    }
}

TEST(PlatformEventLoop, APostponedTimerSleepsUntilItIsDue)
{
    struct Case { const char* name; double postponeBy; int fewest, most; };
    // One simulated second with a 5 ms interval (each pass of the loop reads
    // the clock a few times, so an interval takes a few milliseconds more).
    const Case cases[] = {
        {"never postponed: every interval", 0.0, 110, 210},
        {"postponed by a frame of 60 Hz", 1.0 / 60.0, 40, 62},
        {"postponed by less than the interval", 0.002, 110, 210},
    };
    platform::SetClockOverride(&Ticking);
    for (const Case& c : cases)
    {
        fakeNow = 1000.0;
        run = TimerRun{c.postponeBy, 1001.0, 0};
        ASSERT_TRUE(platform::InstallEventLoopTimer(0.005, &Fire, nullptr));
        platform::RunApplicationEventLoop();
        EXPECT_TRUE(platform::RemoveEventLoopTimer());
        EXPECT_GE(run.fires, c.fewest) << c.name;
        EXPECT_LE(run.fires, c.most) << c.name;
    }
    platform::SetClockOverride(nullptr);
    EXPECT_EQ(platform::EventLoopTimerDue(), 0.0);
    platform::PostponeEventLoopTimer(5.0); // without a timer: nothing to postpone
    EXPECT_EQ(platform::EventLoopTimerDue(), 0.0);
}

// Between passes the loop sleeps until the timer is due, and without a timer
// (the game in the background, its clock stopped) it does not wake every few
// milliseconds to find nothing due.
TEST(PlatformEventLoop, TheWaitLastsUntilTheTimerIsDueOrLongWithoutOne)
{
    platform::SetClockOverride([] { return fakeNow; });
    fakeNow = 50.0;
    EXPECT_EQ(platform::EventLoopWaitMilliseconds(), platform::kIdleWaitMilliseconds);
    const struct
    {
        double dueIn; // 0: as installed
        int wait;
    } cases[] = {{0.0, 0}, {1.0 / 60.0, 17}, {0.0004, 1}, {-0.5, 0}, {3.0, platform::kIdleWaitMilliseconds}};
    for (const auto& c : cases)
    {
        fakeNow = 100.0;
        ASSERT_TRUE(platform::InstallEventLoopTimer(0.005, &Fire, nullptr));
        platform::PostponeEventLoopTimer(fakeNow + c.dueIn);
        EXPECT_EQ(platform::EventLoopWaitMilliseconds(), c.wait) << c.dueIn;
        EXPECT_TRUE(platform::RemoveEventLoopTimer());
    }
    EXPECT_EQ(platform::EventLoopWaitMilliseconds(), platform::kIdleWaitMilliseconds);
    platform::SetClockOverride(nullptr);
}

} // namespace
