/*
 * Checks the retrace timing of the display-mode library on a fake display: how long a wait for the
 * beam lasts, when a repeating procedure is refused, and how its thread runs, is scheduled and
 * stops. The fixture adds one display to a fake backend, builds the library on it and opens a
 * screen, so the backend's clock and delays can be read directly. Procedures run on real threads
 * and report through globals, either a lock-guarded counter that can hold a call open or a few
 * atomics. Tests that start a procedure poll or wait with a time limit and dispose of it before
 * checking the final counts.
 */
#include "Modeloom.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "CocoaRetraceProc.h"
#include "FakeDisplayBackend.h"
#include "RetraceProc.h"
#include "LogCapture.h"

namespace {

// The library's diagnostics so far: they reach the trace log, and nothing
// reaches standard output.
std::string Diagnostics(const LogCapture& trace)
{
    // Fetching the captured text also ends the capture, so the caller must have started one with
    // CaptureStdout, and a second call needs a new capture.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    return trace.Content();
}

} // namespace

namespace {

// The upper limit of every wait on another thread, so a procedure that never fires fails the test
// rather than hanging it.
constexpr std::chrono::seconds kPatience(30);

// What the retrace thread did: its calls counted, and on request the thread
// held inside its next call until the test lets it go.
class RetraceCalls
{
public:
    // Runs on the retrace thread. The call is counted before it can be held, so a count read
    // during the hold already includes it. Waiting on the condition gives up the mutex, which lets
    // the test read the count and release the thread meanwhile.
    void Call(int32_t refCon)
    {
        std::unique_lock<std::mutex> lock(mutex);
        lastRefCon = refCon;
        ++calls;
        if (holding)
        {
            held = true;
            changed.notify_all();
            changed.wait(lock, [this] { return !holding; });
            held = false;
        }
        changed.notify_all();
    }
    // Clears only what the next pass compares; holding and held go back to false through Release
    // and the thread's own wake-up.
    void Reset()
    {
        std::lock_guard<std::mutex> lock(mutex);
        calls = 0;
        lastRefCon = 0;
    }
    bool WaitForCalls(int count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, kPatience, [&] { return calls >= count; });
    }
    // Holds the thread in the next call; true once it is held there.
    bool HoldNextCall()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Stays set even when the wait below times out, so Release must follow whatever the answer
        // was, or the next call would block.
        holding = true;
        return changed.wait_for(lock, kPatience, [this] { return held; });
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        holding = false;
        changed.notify_all();
    }
    int Calls()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }
    int32_t LastRefCon()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return lastRefCon;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    int calls = 0;
    int32_t lastRefCon = 0;
    bool holding = false;
    bool held = false;
};

// Global because a procedure is a plain function that receives nothing but its refCon, so it
// cannot carry a pointer to the test.
RetraceCalls retraceCalls;

void CountCall(int32_t refCon)
{
    retraceCalls.Call(refCon);
}

class RetraceTest : public ::testing::Test
{
protected:
    // The display is added before the library is built on the backend. The screen is kept in the
    // fixture, so TearDown can dispose of it while the library and backend still exist.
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

    // Declared before the library, which is built from it, so that it is destroyed after the
    // library.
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
        // Emptied for each case, so the single delay expected below belongs to this wait.
        backend.delays.clear();
        double before = backend.clock;
        ASSERT_EQ(WaitForVerticalRetrace(display), kMONoError);
        ASSERT_EQ(backend.delays.size(), 1u);
        // The recorded delay is a point on the backend's clock, not a length, so the start is
        // taken off; that start is expected one clockStep after the reading in before.
        EXPECT_NEAR(backend.delays[0] - (before + backend.clockStep), c.expectedWait, 1e-8);
    }
}

TEST_F(RetraceTest, NoRefreshRateMeansNoRetraceTiming)
{
    LogCapture trace;
    MODisplay* display = Open(0);
    EXPECT_EQ(WaitForVerticalRetrace(display), kMONoRefreshRate);
    EXPECT_TRUE(backend.delays.empty());
    // Started only now, since Diagnostics ends the capture and checks that the refusal wrote
    // nothing there.
    testing::internal::CaptureStdout();
    EXPECT_EQ(InstallVerticalRetraceProcedure(display, CountCall, 1), nullptr);
    EXPECT_NE(Diagnostics(trace).find(
                  "Encountered error #11 attempting to install a Cocoa vertical retrace procedure."),
              std::string::npos);
    EXPECT_EQ(InstallVerticalRetraceProcedure(display, nullptr, 1), nullptr);
    EXPECT_EQ(InstallVerticalRetraceProcedure(nullptr, CountCall, 1), nullptr);
    EXPECT_EQ(EmulateVerticalRetraceProcedure(nullptr, 60 << 16, CountCall, 1), nullptr);
    EXPECT_EQ(EmulateVerticalRetraceProcedure(display, 0, CountCall, 1), nullptr) << "a rate of 0 never fires";
    DisposeVerticalRetraceProcedure(nullptr);
}

// The procedure runs on its own thread until it is disposed of. Disposal stops
// the thread and waits for a call in progress, so nothing runs once it returns:
// the test holds the thread inside a call while disposing of the procedure.
TEST_F(RetraceTest, ProceduresRunUntilDisposed)
{
    MODisplay* display = Open(60);
    for (bool emulated : {true, false})
    {
        SCOPED_TRACE(emulated ? "fixed rate" : "display-timed");
        retraceCalls.Reset();
        // The rate carries its whole number in the upper 16 bits, so 200 is passed as 13107200.
        // The two kinds get different refCons, 42 and 43, so the check below tells whose call
        // arrived.
        RetraceProc* procedure = emulated ? EmulateVerticalRetraceProcedure(display, 200u << 16, CountCall, 42)
                                          : InstallVerticalRetraceProcedure(display, CountCall, 43);
        ASSERT_NE(procedure, nullptr);
        EXPECT_EQ(procedure->display, display);
        EXPECT_TRUE(retraceCalls.WaitForCalls(3));
        EXPECT_EQ(retraceCalls.LastRefCon(), emulated ? 42 : 43);

        // The stop request shows only in taskStatus, which belongs to the derived type.
        auto* task = dynamic_cast<CocoaRetraceProc*>(procedure);
        ASSERT_NE(task, nullptr);
        // Kept for a check after the join: leaving the test here would leave the retrace thread
        // held.
        const bool held = retraceCalls.HoldNextCall();
        std::atomic<bool> disposed{false};
        // Disposal blocks until the held call ends, so it needs a thread of its own; on the test's
        // thread Release would never be reached.
        std::thread disposer([&] {
            DisposeVerticalRetraceProcedure(procedure);
            disposed = true;
        });
        // The stop is asked for while the call is still running.
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (task->taskStatus.load() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        const bool stopAsked = task->taskStatus.load() != 0;
        // Read before Release, because afterwards disposal may rightly have finished.
        const bool returnedDuringTheCall = disposed.load();
        const int callsAtStop = retraceCalls.Calls();
        retraceCalls.Release();
        disposer.join();

        // The results are checked only after the join, since destroying a thread object that is
        // still joinable ends the program.
        EXPECT_TRUE(held);
        EXPECT_TRUE(stopAsked);
        EXPECT_FALSE(returnedDuringTheCall) << "disposal waits for the call in progress";
        EXPECT_EQ(retraceCalls.Calls(), callsAtStop) << "no call once disposed of";
    }
}

// What the retrace thread's scheduling read inside its call.
std::atomic<int> taskTimesharing{-1};
std::atomic<int> taskImportance{-1};
std::atomic<int> taskCalls{0};

// Thread 0 means the caller, here the retrace thread. The values are stored before the count goes
// up, so a test that sees a call also sees its values; a failed read leaves them alone.
void NoteScheduling(int32_t)
{
    int importance = -1, timesharing = -1;
    if (GetStdThreadSchedule(0, &importance, &timesharing) == kMONoError)
    {
        taskTimesharing = timesharing;
        taskImportance = importance;
    }
    ++taskCalls;
}

TEST_F(RetraceTest, TheTasksLeaveTimeSharingWhereTheSystemAllowsIt)
{
    // Whether this process may use the round-robin policy, tried on a thread of its own.
    int32_t allowed = -1;
    int callerTimesharing = -1;
    ASSERT_EQ(GetStdThreadSchedule(0, nullptr, &callerTimesharing), kMONoError);
    // The policy would stick to the thread that tries it, hence a short-lived one; allowed is read
    // only after the join.
    std::thread probe([&] { allowed = RescheduleStdThread(0, 0, 0); });
    probe.join();
    MODisplay* display = Open(60);
    for (bool emulated : {false, true})
    {
        SCOPED_TRACE(emulated);
        taskCalls = 0;
        taskTimesharing = -1;
        RetraceProc* task = emulated ? EmulateVerticalRetraceProcedure(display, 200u << 16, &NoteScheduling, 0)
                                     : InstallVerticalRetraceProcedure(display, &NoteScheduling, 0);
        ASSERT_NE(task, nullptr);
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (taskCalls.load() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Disposed of before the assertion, so a failure does not leave the procedure running.
        DisposeVerticalRetraceProcedure(task);
        ASSERT_GT(taskCalls.load(), 0);
        EXPECT_EQ(taskTimesharing.load(), allowed == kMONoError ? 0 : 1) << "probe answered " << allowed;
        if (allowed == kMONoError)
        {
            // Importance is compared only where round-robin was granted; otherwise the thread
            // keeps a time-sharing importance.
            EXPECT_EQ(taskImportance.load(), 0);
        }
    }
    // The caller's own thread keeps its scheduling.
    int timesharing = -1;
    ASSERT_EQ(GetStdThreadSchedule(0, nullptr, &timesharing), kMONoError);
    EXPECT_EQ(timesharing, callerTimesharing);
}

TEST(RetraceTimeTest, SecondsAndAbsoluteTimeConvert)
{
    // Absolute time counts nanoseconds in an unsigned number, so 1.5 s is 1500000000 and a
    // negative time is held at 0.
    EXPECT_EQ(SecondsToAbsolute(1.5), 1500000000u);
    EXPECT_EQ(SecondsToAbsolute(-2.0), 0u);
    EXPECT_DOUBLE_EQ(AbsoluteToSeconds(250000000u), 0.25);
}

} // namespace
