// The run's clock: it starts at a fixed reading whatever the machine's uptime,
// runs at real speed and never goes backwards, so times kept in 32-bit floats
// stay precise.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "PlatformClock.h"

TEST(PlatformClock, StartsNearItsOriginAndRunsAtRealSpeed)
{
    const double first = platform::CurrentSeconds();
    EXPECT_GE(first, platform::kClockStartSeconds);
    // The test program reads it early: well under an hour after the origin,
    // whatever the machine's uptime.
    EXPECT_LT(first, platform::kClockStartSeconds + 3600.0);
    // A float game time at this reading resolves a millisecond.
    const float asFloat = static_cast<float>(first);
    EXPECT_LT(static_cast<float>(first + 0.001) - asFloat, 0.002f);
    EXPECT_GT(static_cast<float>(first + 0.001) - asFloat, 0.0f);

    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const double later = platform::CurrentSeconds();
    EXPECT_GE(later - first, 0.045);
    // Not a measure of speed: a busy machine may sleep far longer than asked,
    // but no machine a minute.
    EXPECT_LT(later - first, 60.0);
    // The tick count follows the same clock: sixtieths of its seconds.
    const uint32_t ticks = platform::TickCount();
    EXPECT_NEAR(static_cast<double>(ticks) / 60.0, platform::CurrentSeconds(), 0.1);
}
