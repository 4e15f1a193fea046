// The modal loop of one window and its timers: when timers fall due, how the
// loop ends (a quit, disposing of the window), and what it refuses. Real
// windows (SDL's offscreen driver in the test run); skipped without video.
#include "PlatformModalLoop.h"

#include <gtest/gtest.h>

#include <vector>

#include "PlatformClock.h"

namespace {

// Timer procedures are plain functions without captures, so each timer is installed with the
// fixture itself as its context pointer, and the procedures reach the window and the notes by
// casting that pointer back.
class PlatformModalLoop : public ::testing::Test
{
public:
    void SetUp() override
    {
        int32_t error = 0;
        window = platform::CreateDocumentWindow("Modal loop test", 0, 0, 64, 64, error);
        if (window == nullptr)
            GTEST_SKIP() << "no video device";
    }
    // Runs after a skipped SetUp as well, so the window may be null here; it is also null once a
    // test has disposed of it. Some timers in the list may already be gone, as a one-shot is after
    // it ran. Removing those only returns an error code, which is ignored.
    void TearDown() override
    {
        for (platform::ModalTimerRef timer : timers)
            platform::RemoveModalLoopTimer(timer);
        if (window != nullptr)
            platform::DisposeWindow(window);
        EXPECT_FALSE(platform::IsModalLoopRunning());
        EXPECT_EQ(platform::ModalWindow(), nullptr);
    }

    platform::ModalTimerRef Timer(double first, double interval, platform::EventLoopTimerProc procedure)
    {
        platform::ModalTimerRef timer = platform::InstallModalLoopTimer(first, interval, procedure, this);
        EXPECT_NE(timer, nullptr);
        timers.push_back(timer);
        return timer;
    }

    // Each timer call notes the time; `quitAfter` calls end the loop.
    static void Note(void* fixture)
    {
        PlatformModalLoop& test = *static_cast<PlatformModalLoop*>(fixture);
        test.calls.push_back(platform::CurrentSeconds());
        EXPECT_EQ(platform::ModalWindow(), test.window) << "timers run while the window is modal";
        // Compared for equality after the call is noted, so the count is at least 1 here and the
        // default `quitAfter` of 0 never ends the loop.
        if (static_cast<int>(test.calls.size()) == test.quitAfter)
        {
            EXPECT_EQ(platform::QuitAppModalLoopForWindow(test.window), platform::kNoError);
        }
    }

    platform::Window* window = nullptr;
    std::vector<platform::ModalTimerRef> timers;
    std::vector<double> calls;
    int quitAfter = 0;
};


TEST_F(PlatformModalLoop, TimersFallDueFirstThenEveryInterval)
{
    quitAfter = 3;
    const double start = platform::CurrentSeconds();
    // The calls are due about 0.2, 0.3 and 0.4 seconds after the start. Only lower bounds are
    // checked, since a busy machine may run a timer late but must not run it early.
    Timer(0.2, 0.1, &Note);
    EXPECT_EQ(platform::RunAppModalLoopForWindow(window), platform::kNoError);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_GE(calls[0] - start, 0.2);
    EXPECT_GE(calls[1] - calls[0], 0.1);
    EXPECT_GE(calls[2] - calls[1], 0.1);
    // The window is modal only while its loop runs.
    EXPECT_EQ(platform::ModalWindow(), nullptr);
}

TEST_F(PlatformModalLoop, AOneShotTimerRunsOnceAndIsGone)
{
    // An interval of 0 makes the timer a one-shot. `quitAfter` stays 0, so this one cannot end the
    // loop and the second timer has to.
    Timer(0.0, 0.0, &Note);
    // A second timer ends the loop well after the first could have run again.
    Timer(0.3, 0.0, [](void* fixture) {
        PlatformModalLoop& test = *static_cast<PlatformModalLoop*>(fixture);
        platform::QuitAppModalLoopForWindow(test.window);
    });
    EXPECT_EQ(platform::RunAppModalLoopForWindow(window), platform::kNoError);
    EXPECT_EQ(calls.size(), 1u);
    // Both timers ran once and left the loop's list by themselves, so their references no longer
    // name a timer.
    EXPECT_EQ(platform::RemoveModalLoopTimer(timers[0]), platform::kParameterError);
    EXPECT_EQ(platform::RemoveModalLoopTimer(timers[1]), platform::kParameterError);
}

TEST_F(PlatformModalLoop, DisposingOfTheWindowEndsTheLoop)
{
    Timer(0.05, 0.0, [](void* fixture) {
        PlatformModalLoop& test = *static_cast<PlatformModalLoop*>(fixture);
        platform::DisposeWindow(test.window);
        // Cleared so that TearDown does not dispose of the same window twice.
        test.window = nullptr;
    });
    // The timer clears the member while the loop runs, so the loop is handed a copy of the
    // pointer.
    platform::Window* shown = window;
    EXPECT_EQ(platform::RunAppModalLoopForWindow(shown), platform::kNoError);
    EXPECT_EQ(window, nullptr);
}

TEST_F(PlatformModalLoop, ItRefusesNoWindowASecondLoopAndForeignQuits)
{
    EXPECT_EQ(platform::RunAppModalLoopForWindow(nullptr), platform::kParameterError);
    EXPECT_EQ(platform::QuitAppModalLoopForWindow(window), platform::kParameterError) << "no loop runs";
    // Running the loop blocks the test body, so what is refused during a loop can only be tried
    // from a timer. The last call in it is the one accepted quit, without which the loop would not
    // return.
    Timer(0.05, 0.0, [](void* fixture) {
        PlatformModalLoop& test = *static_cast<PlatformModalLoop*>(fixture);
        EXPECT_TRUE(platform::IsModalLoopRunning());
        EXPECT_EQ(platform::RunAppModalLoopForWindow(test.window), platform::kParameterError);
        EXPECT_EQ(platform::QuitAppModalLoopForWindow(nullptr), platform::kParameterError);
        EXPECT_EQ(platform::QuitAppModalLoopForWindow(test.window), platform::kNoError);
    });
    EXPECT_EQ(platform::RunAppModalLoopForWindow(window), platform::kNoError);
}

TEST_F(PlatformModalLoop, TimersAreFewAndNeedAProcedure)
{
    EXPECT_EQ(platform::InstallModalLoopTimer(1.0, 1.0, nullptr, nullptr), nullptr);
    // No loop runs in this test, so these timers only take up places and never fire.
    for (int i = 0; i < platform::kMaxModalTimers; ++i)
        Timer(10.0, 0.0, &Note);
    EXPECT_EQ(platform::InstallModalLoopTimer(10.0, 0.0, &Note, this), nullptr);
    // A removed timer's place is free again.
    EXPECT_EQ(platform::RemoveModalLoopTimer(timers.back()), platform::kNoError);
    // The new reference replaces the removed one in the list, so TearDown removes the timer that
    // is really installed.
    timers.back() = platform::InstallModalLoopTimer(10.0, 0.0, &Note, this);
    EXPECT_NE(timers.back(), nullptr);
    EXPECT_EQ(platform::RemoveModalLoopTimer(nullptr), platform::kParameterError);
}

} // namespace
