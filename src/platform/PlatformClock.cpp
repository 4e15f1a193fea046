#include "PlatformClock.h"

#include <cmath>
#include <ctime>

namespace platform {

namespace {

ClockFunction clockOverride = nullptr;

double SystemMonotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The run's clock starts at kClockStartSeconds rather than at the machine's
// boot. The world keeps many of its times (maneuvers, fades, goodies) in
// 32-bit floats: counted from boot they would lose their precision on a
// machine that has been up for weeks (a quarter second after a month). From
// this origin they keep a millisecond for days of play, and a time stored as
// 0 still reads as long past, as it did on a machine up for a few hours.
double MonotonicSeconds()
{
    static const double origin = SystemMonotonicSeconds() - kClockStartSeconds;
    return SystemMonotonicSeconds() - origin;
}

} // namespace

double CurrentSeconds()
{
    return clockOverride != nullptr ? clockOverride() : MonotonicSeconds();
}

uint32_t TickCount()
{
    double seconds = CurrentSeconds();
    if (!(seconds > 0.0))
        return 0;
    // Whole milliseconds first, then sixtieths, so the count steps exactly as the old one did.
    double milliseconds = std::floor(seconds * 1000.0);
    if (milliseconds >= 18446744073709551615.0 / 60.0)
        return 0xFFFFFFFFu;
    uint64_t ticks = static_cast<uint64_t>(milliseconds) * 60u / 1000u;
    return static_cast<uint32_t>(ticks);
}

void SetClockOverride(ClockFunction clock)
{
    clockOverride = clock;
}

} // namespace platform
