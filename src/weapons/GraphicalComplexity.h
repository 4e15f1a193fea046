// The graphical complexity's conversions as the effect pools reach them: the
// world's table's (WorldConversions), which the shell hands down at start-up
// (the tests hand down their own). Without them, quantities and rates stay as
// stored.
#pragma once

#include <cstdint>

#include "WorldTables.h"

// A stored count (a 32-bit word) scaled for the complexity. A count of 2^31
// or more has no meaning as a quantity and counts as 0.
inline uint32_t ScaledCount(const WorldConversions* conversions, uint32_t count)
{
    if (count >= 0x80000000u)
        return 0;
    const long scaled =
        conversions != nullptr ? conversions->Quantity(static_cast<long>(count)) : static_cast<long>(count);
    return scaled < 0 ? 0 : static_cast<uint32_t>(scaled);
}

inline double ScaledRate(const WorldConversions* conversions, double rate)
{
    return conversions != nullptr ? conversions->Rate(rate) : rate;
}
