// The machine's clock.
//
// CurrentSeconds() is a monotonic clock in seconds (it never goes backwards and
// does not follow changes of the wall clock); its origin is fixed for the whole
// run, so differences between two readings are real elapsed time. Its first
// reading in a run is kClockStartSeconds.
// TickCount() is the same clock in sixtieths of a second (milliseconds x 60 / 1000),
// wrapping at 2^32 like the tick count the game's seeds were made from.
// Tests replace the clock with SetClockOverride to drive timing by hand.
#pragma once

#include <cstdint>

namespace platform {

using ClockFunction = double (*)();

// The real clock's first reading in a run, in seconds.
constexpr double kClockStartSeconds = 10000.0;

double CurrentSeconds();
uint32_t TickCount();

// Test seam: makes CurrentSeconds() (and TickCount()) answer `clock`; nullptr restores the real one.
void SetClockOverride(ClockFunction clock);

} // namespace platform
