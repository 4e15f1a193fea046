// How the system schedules one thread, in two words:
// - timesharing: non-zero while the thread shares the processor by the
//   ordinary time-sharing policy (SCHED_OTHER, or SCHED_BATCH and SCHED_IDLE
//   when read); 0 puts it under the fixed-priority round-robin policy
//   (SCHED_RR), which needs the privilege to use real-time scheduling.
// - importance: under time-sharing, the thread's nice value negated (clamped
//   to nice -20 to 19, so importance 20 to -19; a rise above the thread's
//   limit needs privilege); under round-robin or FIFO, its priority above the
//   policy's lowest (clamped to the policy's range).
// A thread is named by its kernel thread ID (gettid); 0 is the calling thread.
// Results are 0 or the system's errno value (ESRCH for a thread that does not
// exist or an ID out of range, EPERM without the privilege). Any thread.
#pragma once

#include <cstdint>

namespace platform {

// The calling thread's kernel thread ID.
uint64_t CurrentThreadID();

int32_t SetThreadTimesharing(uint64_t thread, int timesharing);
int32_t SetThreadImportance(uint64_t thread, int importance);
int32_t GetThreadTimesharing(uint64_t thread, int& timesharing);
int32_t GetThreadImportance(uint64_t thread, int& importance);

} // namespace platform
