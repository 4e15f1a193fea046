// The resolution confirmation window and the old verification dialog on a
// real X server (Xvfb, 1280 x 1024, in the display_confirmation_xvfb test):
// while the library's modal loop holds the test's thread, xdotool waits for
// the window to be shown and clicks or types into it as a user would. Runs
// only on SDL's x11 driver with xdotool present; skipped elsewhere.
#include "ModeloomConfirmation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "PlatformModalLoop.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// xdotool's output, and whether it ended well.
struct XdotoolRun
{
    bool ok = false;
    std::string output;
};

XdotoolRun Xdotool(const std::string& arguments)
{
    XdotoolRun run;
    // Bounded: a window that never shows must not hang the test.
    FILE* pipe = popen(("timeout 30 xdotool " + arguments + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        run.output += buffer;
    run.ok = pclose(pipe) == 0;
    return run;
}

// "KEY=VALUE" lines of getwindowgeometry --shell.
std::map<std::string, int> ShellValues(const std::string& text)
{
    std::map<std::string, int> values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
    }
    return values;
}

class ConfirmationX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (driver == nullptr || std::string(driver) != "x11" || std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "Needs SDL's x11 driver and an X display (run under xvfb-run).";
        if (std::system("command -v xdotool > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "xdotool is not installed.";
    }
    void TearDown() override
    {
        if (user.joinable())
            user.join();
        EXPECT_EQ(askIfNewResolutionWorksWindow, nullptr);
        EXPECT_FALSE(platform::IsModalLoopRunning());
    }

    // What the user will do once the window named `title` is up: `actions` on
    // it (%1 is the window), then `keys` typed into the window with the
    // keyboard focus. Keys go apart from the search: typed at a window named
    // in the same run, a key that closes it would leave xdotool unable to let
    // the key up again.
    void UserWill(const std::string& title, const std::string& actions, const std::string& keys = "")
    {
        userTitle = title;
        userActions = actions;
        userKeys = keys;
    }

    // The answer of `ask`. The user starts on a thread of their own from
    // inside the modal loop (so the window is up) and is done when this returns.
    template <typename Ask>
    int32_t Answer(Ask ask)
    {
        userRun = XdotoolRun();
        platform::ModalTimerRef starter = platform::InstallModalLoopTimer(0.05, 0.0, &StartUser, this);
        EXPECT_NE(starter, nullptr);
        const Clock::time_point start = Clock::now();
        const int32_t answer = ask();
        elapsed = SecondsSince(start);
        platform::RemoveModalLoopTimer(starter);
        if (user.joinable())
            user.join();
        return answer;
    }

    // The answer of `ask` where the user answers before the window's 5 seconds
    // run out: on a loaded machine the user (xdotool) can be slower than
    // that, and the window's own time-out answers first; then it is asked
    // again, up to three times.
    template <typename Ask>
    int32_t UserAnswer(Ask ask)
    {
        int32_t answer = 0;
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            answer = Answer(ask);
            if (elapsed < kResolutionConfirmationSeconds - 0.05)
                break;
        }
        EXPECT_LT(elapsed, kResolutionConfirmationSeconds - 0.05) << "answered by the user, not the time-out";
        return answer;
    }

    static void StartUser(void* fixture)
    {
        ConfirmationX11Test& test = *static_cast<ConfirmationX11Test*>(fixture);
        test.user = std::thread([&test] {
            // The window is shown; the X server may take a moment to say so.
            const Clock::time_point start = Clock::now();
            do
                test.userRun = Xdotool("search --onlyvisible --name '" + test.userTitle + "' " + test.userActions);
            while (!test.userRun.ok && SecondsSince(start) < 8.0);
            if (test.userRun.ok && !test.userKeys.empty())
                test.userRun = Xdotool("key " + test.userKeys);
        });
    }

    std::string userTitle, userActions, userKeys;
    std::thread user;
    XdotoolRun userRun;
    double elapsed = 0.0;
};

// The window's title as xdotool matches it (a regular expression).
const std::string kWindowTitle = "Keep the New Resolution";

TEST_F(ConfirmationX11Test, WithoutAnAnswerTheWindowRevertsAfterFiveSeconds)
{
    // The window is shown on the X server all the same.
    UserWill(kWindowTitle, "");
    EXPECT_EQ(Answer(&AskIfNewResolutionWorks), kMOResolutionNotAvailable);
    EXPECT_TRUE(userRun.ok) << userRun.output;
    EXPECT_GE(elapsed, kResolutionConfirmationSeconds - 0.05);
    EXPECT_LT(elapsed, 30.0);
}

TEST_F(ConfirmationX11Test, TheButtonsAnswer)
{
    struct Case
    {
        const char* what;
        std::string actions;
        std::string keys;
        int32_t answer;
    };
    // The buttons' centres in the window: Revert at (262, 106), Keep at (358, 106).
    const Case cases[] = {
        {"Keep", "mousemove --window %1 358 106 sleep 0.3 click 1", "", kMONoError},
        {"Revert", "mousemove --window %1 262 106 sleep 0.3 click 1", "", kMOResolutionNotAvailable},
        {"Return", "windowfocus --sync %1", "Return", kMONoError},
        {"Escape", "windowfocus --sync %1", "Escape", kMOResolutionNotAvailable},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.what);
        UserWill(kWindowTitle, item.actions, item.keys);
        EXPECT_EQ(UserAnswer(&AskIfNewResolutionWorks), item.answer);
        EXPECT_TRUE(userRun.ok) << userRun.output;
    }
}

TEST_F(ConfirmationX11Test, APressLeftBeforeReleaseAnswersNothing)
{
    UserWill(kWindowTitle, "mousemove --window %1 358 106 sleep 0.3 mousedown 1 sleep 0.3 mousemove --window %1 20 20 sleep 0.3 mouseup 1");
    EXPECT_EQ(Answer(&AskIfNewResolutionWorks), kMOResolutionNotAvailable);
    EXPECT_TRUE(userRun.ok) << userRun.output;
    EXPECT_GE(elapsed, kResolutionConfirmationSeconds - 0.05) << "only the timer answered";
}

class VerificationX11Test : public ConfirmationX11Test
{
protected:
    void SetUp() override
    {
        ConfirmationX11Test::SetUp();
        if (IsSkipped())
            return;
        SetModeloomBackend(nullptr);
        ASSERT_EQ(InitializeModeloom(), kMONoError);
        display = NewScreenRef(nullptr, nullptr);
        ASSERT_NE(display, nullptr);
    }
    void TearDown() override
    {
        DisposeScreenRef(display);
        TerminateModeloom();
        ConfirmationX11Test::TearDown();
    }

    int32_t AskOld()
    {
        return Answer([this] { return AskIfNewResolutionWorksOld(display); });
    }
    int32_t UserAnswersOld()
    {
        return UserAnswer([this] { return AskIfNewResolutionWorksOld(display); });
    }

    MODisplay* display = nullptr;
};

TEST_F(VerificationX11Test, TheDialogStandsCentredOnTheDisplayAndKeeps)
{
    MODrawInfo info{};
    ASSERT_EQ(GetCurrentScreenDrawingInfo(display, &info), kMONoError);
    ASSERT_EQ(info.bounds.right - info.bounds.left, 1280) << "Xvfb runs a 1280 x 1024 screen here";
    ASSERT_EQ(info.bounds.bottom - info.bounds.top, 1024);
    // Keep is item 3, centred at (282, 105).
    UserWill(kResolutionDialogTitle, "getwindowgeometry --shell %1 mousemove --window %1 282 105 sleep 0.3 click 1");
    EXPECT_EQ(UserAnswersOld(), kMONoError);
    ASSERT_TRUE(userRun.ok) << userRun.output;
    std::map<std::string, int> geometry = ShellValues(userRun.output);
    EXPECT_EQ(geometry["X"], 470) << userRun.output;
    EXPECT_EQ(geometry["Y"], 447);
    EXPECT_EQ(geometry["WIDTH"], 340);
    EXPECT_EQ(geometry["HEIGHT"], 130);
}

TEST_F(VerificationX11Test, RevertAndEscapeAreTheCancelItem)
{
    // Revert is item 2, centred at (190, 105).
    const std::pair<const char*, const char*> answers[] = {
        {"mousemove --window %1 190 105 sleep 0.3 click 1", ""},
        {"windowfocus --sync %1", "Escape"},
    };
    for (const auto& [actions, keys] : answers)
    {
        SCOPED_TRACE(actions);
        UserWill(kResolutionDialogTitle, actions, keys);
        EXPECT_EQ(UserAnswersOld(), kMOResolutionNotAvailable);
        EXPECT_TRUE(userRun.ok) << userRun.output;
    }
}

TEST_F(VerificationX11Test, WithoutInputTheCancelItemIsPressedAfterFiveSeconds)
{
    UserWill(kResolutionDialogTitle, "");
    EXPECT_EQ(AskOld(), kMOResolutionNotAvailable);
    EXPECT_TRUE(userRun.ok) << userRun.output;
    EXPECT_GE(elapsed, kResolutionConfirmationSeconds - 0.05);
    EXPECT_LT(elapsed, 30.0);
}

} // namespace
