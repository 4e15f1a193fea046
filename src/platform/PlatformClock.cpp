#include "PlatformClock.h"

#include <cmath>
#include <ctime>

namespace platform {

namespace {

ClockFunction clockOverride = nullptr;

double MonotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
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
