// The display-mode library's thread scheduling on Linux: the time-sharing
// word is the scheduling policy, the importance the nice value negated (or the
// real-time priority above the lowest). Each test works on a thread of its
// own, so the test program's threads keep their scheduling; what the library
// reports is checked against what the system says.
#include "Modeloom.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

uint64_t ThisThread()
{
    return static_cast<uint64_t>(syscall(SYS_gettid));
}

int NiceOf(uint64_t thread)
{
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
    EXPECT_EQ(errno, 0);
    return nice;
}

// Runs `body` on a new thread and waits for it.
void OnOwnThread(const std::function<void()>& body)
{
    std::thread thread(body);
    thread.join();
}

TEST(ThreadScheduleTest, TheCallingThreadReadsAsTheSystemSchedulesIt)
{
    OnOwnThread([] {
        int importance = INT_MIN, timesharing = INT_MIN;
        ASSERT_EQ(GetStdThreadSchedule(0, &importance, &timesharing), kMONoError);
        EXPECT_EQ(timesharing, sched_getscheduler(0) == SCHED_RR || sched_getscheduler(0) == SCHED_FIFO ? 0 : 1);
        EXPECT_EQ(importance, -NiceOf(ThisThread()));
        // Naming the thread by its ID reads the same.
        int byID = INT_MIN;
        ASSERT_EQ(GetStdThreadSchedule(ThisThread(), &byID, nullptr), kMONoError);
        EXPECT_EQ(byID, importance);
    });
}

TEST(ThreadScheduleTest, LoweringTheImportanceRaisesTheNiceValue)
{
    OnOwnThread([] {
        const int before = NiceOf(ThisThread());
        const int importance = -(before + 3 > 19 ? 19 : before + 3);
        ASSERT_EQ(RescheduleStdThread(0, 1, importance), kMONoError);
        EXPECT_EQ(NiceOf(ThisThread()), -importance);
        int readImportance = INT_MIN, readTimesharing = INT_MIN;
        ASSERT_EQ(GetStdThreadSchedule(0, &readImportance, &readTimesharing), kMONoError);
        EXPECT_EQ(readImportance, importance);
        EXPECT_EQ(readTimesharing, 1);
        EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER);
    });
}

TEST(ThreadScheduleTest, AnotherThreadIsReachedByItsID)
{
    std::mutex mutex;
    std::condition_variable changed;
    uint64_t workerID = 0;
    bool done = false;
    int workerNice = INT_MIN;
    std::thread worker([&] {
        std::unique_lock<std::mutex> lock(mutex);
        workerID = ThisThread();
        changed.notify_all();
        changed.wait(lock, [&] { return done; });
        workerNice = NiceOf(ThisThread());
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return workerID != 0; });
    }
    const int mine = NiceOf(ThisThread());
    // A higher nice value than the caller's (the worker starts with the caller's).
    const int target = mine + 2 > 19 ? 19 : mine + 2;
    EXPECT_EQ(RescheduleStdThread(workerID, 1, -target), kMONoError);
    int importance = INT_MIN;
    EXPECT_EQ(GetStdThreadSchedule(workerID, &importance, nullptr), kMONoError);
    EXPECT_EQ(importance, -target);
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    changed.notify_all();
    worker.join();
    EXPECT_EQ(workerNice, target);
    EXPECT_EQ(NiceOf(ThisThread()), mine) << "the caller's own scheduling is left alone";
}

TEST(ThreadScheduleTest, ImportanceBeyondTheNiceRangeIsHeldToIt)
{
    OnOwnThread([] {
        ASSERT_EQ(RescheduleStdThread(0, 1, INT_MIN), kMONoError);
        EXPECT_EQ(NiceOf(ThisThread()), 19);
        int importance = 0;
        ASSERT_EQ(GetStdThreadSchedule(0, &importance, nullptr), kMONoError);
        EXPECT_EQ(importance, -19);
    });
}

TEST(ThreadScheduleTest, OnlyTheAskedWordsAreRead)
{
    OnOwnThread([] {
        int importance = 12345, timesharing = 12345;
        EXPECT_EQ(GetStdThreadSchedule(0, nullptr, nullptr), kMONoError);
        EXPECT_EQ(GetStdThreadSchedule(0, nullptr, &timesharing), kMONoError);
        EXPECT_EQ(timesharing, 1);
        EXPECT_EQ(importance, 12345);
    });
}

TEST(ThreadScheduleTest, AThreadThatDoesNotExistIsTheSystemsError)
{
    // Above every thread ID the kernel hands out (pid_max is at most 2^22), and beyond the ID type.
    for (uint64_t missing : {uint64_t{0x7FFFFFF0}, uint64_t{1} << 40})
    {
        SCOPED_TRACE(missing);
        int importance = 7, timesharing = 7;
        EXPECT_EQ(RescheduleStdThread(missing, 1, 0), ESRCH);
        EXPECT_EQ(GetStdThreadSchedule(missing, &importance, &timesharing), ESRCH);
        EXPECT_EQ(GetStdThreadSchedule(missing, &importance, nullptr), ESRCH);
        EXPECT_EQ(importance, 7);
        EXPECT_EQ(timesharing, 7);
    }
}

TEST(ThreadScheduleTest, LeavingTimeSharingIsRoundRobinOrRefused)
{
    OnOwnThread([] {
        const int nice = NiceOf(ThisThread());
        const int32_t result = RescheduleStdThread(0, 0, 2);
        int importance = INT_MIN, timesharing = INT_MIN;
        ASSERT_EQ(GetStdThreadSchedule(0, &importance, &timesharing), kMONoError);
        if (result == kMONoError)
        {
            // With the privilege: round-robin, two above its lowest priority.
            EXPECT_EQ(sched_getscheduler(0), SCHED_RR);
            sched_param parameters{};
            ASSERT_EQ(sched_getparam(0, &parameters), 0);
            EXPECT_EQ(parameters.sched_priority, sched_get_priority_min(SCHED_RR) + 2);
            EXPECT_EQ(timesharing, 0);
            EXPECT_EQ(importance, 2);
            // And back to time-sharing.
            EXPECT_EQ(RescheduleStdThread(0, 1, -nice), kMONoError);
            EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER);
        }
        else
        {
            // Without it the system refuses, the thread stays as it was and
            // the importance is not touched.
            EXPECT_EQ(result, EPERM);
            EXPECT_EQ(timesharing, 1);
            EXPECT_EQ(NiceOf(ThisThread()), nice);
        }
    });
}

} // namespace
