/*
 * Reads and sets the scheduling policy and priority of a single thread through Linux kernel calls.
 * The setters and getters share helpers that turn thread 0 into the caller's ID and refuse an ID
 * too large for the kernel's type. Importance has a different scale under each kind of policy, so
 * its functions ask the kernel for the current policy first. Choose the policy before the
 * importance: switching to round-robin puts the thread at that policy's lowest priority.
 */
#include "PlatformThreads.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace platform {

namespace {

// Nice values run backwards: the larger the number, the smaller the thread's share of the
// processor.
constexpr int kLowestNice = 19;
constexpr int kHighestNice = -20;

// The thread's ID as the scheduling calls take it; false for one out of range.
bool ThreadID(uint64_t thread, pid_t& id)
{
    if (thread == 0)
        thread = CurrentThreadID();
    // A larger value would be changed by the cast and could name a different thread.
    if (thread > static_cast<uint64_t>(INT_MAX))
        return false;
    id = static_cast<pid_t>(thread);
    return true;
}

// Policies other than these two are handled as time-sharing and adjusted by nice value.
bool FixedPriority(int policy)
{
    return policy == SCHED_RR || policy == SCHED_FIFO;
}

// The thread's ID and scheduling policy; 0, or the error of the call that failed.
int32_t ThreadPolicy(uint64_t thread, pid_t& id, int& policy)
{
    if (!ThreadID(thread, id))
        return ESRCH;
    policy = sched_getscheduler(id);
    return policy < 0 ? errno : 0;
}

} // namespace

uint64_t CurrentThreadID()
{
    return static_cast<uint64_t>(syscall(SYS_gettid));
}

int32_t SetThreadTimesharing(uint64_t thread, int timesharing)
{
    pid_t id = 0;
    if (!ThreadID(thread, id))
        return ESRCH;
    const int policy = timesharing != 0 ? SCHED_OTHER : SCHED_RR;
    sched_param parameters{};
    // The kernel accepts only priority 0 for SCHED_OTHER, and for SCHED_RR nothing below the
    // policy's minimum.
    parameters.sched_priority = timesharing != 0 ? 0 : sched_get_priority_min(SCHED_RR);
    if (sched_setscheduler(id, policy, &parameters) != 0)
        return errno;
    return 0;
}

int32_t SetThreadImportance(uint64_t thread, int importance)
{
    pid_t id = 0;
    int policy = 0;
    if (const int32_t error = ThreadPolicy(thread, id, policy); error != 0)
        return error;
    if (FixedPriority(policy))
    {
        const int lowest = sched_get_priority_min(policy), highest = sched_get_priority_max(policy);
        sched_param parameters{};
        const long priority = static_cast<long>(lowest) + importance;
        // Importance counts from the policy's lowest priority: with a range of 1 to 99, importance
        // 10 gives priority 11 and 500 is held at 99.
        parameters.sched_priority = static_cast<int>(std::clamp<long>(priority, lowest, highest));
        return sched_setparam(id, &parameters) != 0 ? errno : 0;
    }
    // The inner clamp keeps out INT_MIN, whose negation does not fit an int. Importance 5 gives
    // nice -5, and 30 is held at -20.
    const int nice = std::clamp(-std::clamp(importance, -INT_MAX, INT_MAX), kHighestNice, kLowestNice);
    // On Linux, PRIO_PROCESS with a thread's ID changes that thread alone, not its whole process.
    return setpriority(PRIO_PROCESS, static_cast<id_t>(id), nice) != 0 ? errno : 0;
}

int32_t GetThreadTimesharing(uint64_t thread, int& timesharing)
{
    pid_t id = 0;
    int policy = 0;
    if (const int32_t error = ThreadPolicy(thread, id, policy); error != 0)
        return error;
    timesharing = FixedPriority(policy) ? 0 : 1;
    return 0;
}

int32_t GetThreadImportance(uint64_t thread, int& importance)
{
    pid_t id = 0;
    int policy = 0;
    if (const int32_t error = ThreadPolicy(thread, id, policy); error != 0)
        return error;
    if (FixedPriority(policy))
    {
        sched_param parameters{};
        if (sched_getparam(id, &parameters) != 0)
            return errno;
        // The reverse of the sum in SetThreadImportance, so a value set within the range reads
        // back unchanged.
        importance = parameters.sched_priority - sched_get_priority_min(policy);
        return 0;
    }
    // -1 is also a nice value: only errno tells a failure.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(id));
    if (nice == -1 && errno != 0)
        return errno;
    importance = -nice;
    return 0;
}

} // namespace platform
