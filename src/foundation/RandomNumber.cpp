/*
 * Turns a clock reading into a clamped 32-bit seed.
 */
#include "RandomNumber.h"

uint32_t RandomNumber::SeedFromClock(double clock)
{
    double scaled = clock * 1024.0;
    // Negated so that NaN also returns 0, never reaching the cast.
    if (!(scaled > 0.0))
        return 0;
    if (scaled >= 4294967296.0)
        return 0xFFFFFFFFu;
    return static_cast<uint32_t>(scaled);
}
