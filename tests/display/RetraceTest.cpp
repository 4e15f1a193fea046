#include "Modeloom.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "FakeDisplayBackend.h"
#include "RetraceProc.h"

namespace {

std::atomic<int> calls{0};
std::atomic<int32_t> lastRefCon{0};

void CountCall(int32_t refCon)
{
    lastRefCon = refCon;
    ++calls;
}

class RetraceTest : public ::testing::Test
{
protected:
    MODisplay* Open(float rate, int32_t height = 768)
    {
        backend.AddDisplay(0, 0, 1024, static_cast<float>(height),
                           {FakeDisplayBackend::Mode(1, 1024, height, rate, 32)});
        library = std::make_unique<ModeloomFake>(backend);
        int32_t error = 0;
        screen = NewScreenRef(nullptr, &error);
        return screen;
    }
    void TearDown() override { DisposeScreenRef(screen); }

    FakeDisplayBackend backend;
    std::unique_ptr<ModeloomFake> library;
    MODisplay* screen = nullptr;
};

TEST_F(RetraceTest, WaitLastsUntilTheBeamReachesTheBottom)
{
    struct Case
    {
        const char* what;
        bool haveBeam;
        int32_t beam;
        double expectedWait;
    };
    const Case cases[] = {
        {"no beam position: a whole frame", false, 0, 1.0 / 75},
        {"beam at line 0", true, 0, 1.0 / 75},
        {"beam half way", true, 384, 0.5 / 75},
        {"beam in the vertical blank counts as line 0", true, 790, 1.0 / 75},
    };
    MODisplay* display = Open(75);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        backend.displays[0].haveBeam = c.haveBeam;
        backend.displays[0].beamLine = c.beam;
        backend.delays.clear();
        double before = backend.clock;
        ASSERT_EQ(WaitForVerticalRetrace(display), kMONoError);
        ASSERT_EQ(backend.delays.size(), 1u);
        EXPECT_NEAR(backend.delays[0] - (before + backend.clockStep), c.expectedWait, 1e-8);
    }
}

TEST_F(RetraceTest, NoRefreshRateMeansNoRetraceTiming)
{
    MODisplay* display = Open(0);
    EXPECT_EQ(WaitForVerticalRetrace(display), kMONoRefreshRate);
    EXPECT_TRUE(backend.delays.empty());
    testing::internal::CaptureStdout();
    EXPECT_EQ(InstallVerticalRetraceProcedure(display, CountCall, 1), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(
                  "Encountered error #11 attempting to install a Cocoa vertical retrace procedure."),
              std::string::npos);
    EXPECT_EQ(InstallVerticalRetraceProcedure(display, nullptr, 1), nullptr);
    EXPECT_EQ(InstallVerticalRetraceProcedure(nullptr, CountCall, 1), nullptr);
    EXPECT_EQ(EmulateVerticalRetraceProcedure(nullptr, 60 << 16, CountCall, 1), nullptr);
    EXPECT_EQ(EmulateVerticalRetraceProcedure(display, 0, CountCall, 1), nullptr) << "a rate of 0 never fires";
    DisposeVerticalRetraceProcedure(nullptr);
}

// Waits (at most `limit`) until the procedure has run `count` times.
bool CalledAtLeast(int count, std::chrono::milliseconds limit)
{
    auto end = std::chrono::steady_clock::now() + limit;
    while (calls.load() < count && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return calls.load() >= count;
}

TEST_F(RetraceTest, ProceduresRunUntilDisposed)
{
    MODisplay* display = Open(60);
    for (bool emulated : {true, false})
    {
        SCOPED_TRACE(emulated ? "fixed rate" : "display-timed");
        calls = 0;
        RetraceProc* procedure = emulated ? EmulateVerticalRetraceProcedure(display, 200u << 16, CountCall, 42)
                                          : InstallVerticalRetraceProcedure(display, CountCall, 43);
        ASSERT_NE(procedure, nullptr);
        EXPECT_EQ(procedure->display, display);
        EXPECT_TRUE(CalledAtLeast(3, std::chrono::seconds(10)));
        EXPECT_EQ(lastRefCon.load(), emulated ? 42 : 43);
        DisposeVerticalRetraceProcedure(procedure);
        int afterDispose = calls.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(calls.load(), afterDispose) << "no call once disposed of";
    }
}

TEST_F(RetraceTest, ConfirmationAndSchedulingAreNotAvailable)
{
    MODisplay* display = Open(60);
    testing::internal::CaptureStdout();
    EXPECT_EQ(AskIfNewResolutionWorks(), kMOResolutionNotAvailable);
    EXPECT_EQ(AskIfNewResolutionWorksOld(display), kMOOutOfMemory);
    testing::internal::GetCapturedStdout();
    int importance = -1, timesharing = -1;
    EXPECT_EQ(RescheduleStdThread(0, 1, 0), kMODirectDisplayUnavailable);
    EXPECT_EQ(GetStdThreadSchedule(0, &importance, &timesharing), kMODirectDisplayUnavailable);
    EXPECT_EQ(SecondsToAbsolute(1.5), 1500000000u);
    EXPECT_EQ(SecondsToAbsolute(-2.0), 0u);
    EXPECT_DOUBLE_EQ(AbsoluteToSeconds(250000000u), 0.25);
}

} // namespace
