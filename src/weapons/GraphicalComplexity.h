// The settings' graphical-complexity conversions as the effect pools reach
// them: the settings live in the shell, above the world, so the shell hands
// this table down at start-up (the tests hand down their own). Without a
// table, quantities and rates stay as stored.
#pragma once

#include <cstdint>

struct GraphicalComplexityOperations
{
    // n scaled for the complexity and rounded to the nearest whole number.
    long (*convertQuantity)(long n);
    // A rate scaled for the complexity, not rounded.
    double (*convertRate)(double rate);
};

// A stored count (a 32-bit word) scaled for the complexity. A count of 2^31
// or more has no meaning as a quantity and counts as 0.
inline uint32_t ScaledCount(const GraphicalComplexityOperations* operations, uint32_t count)
{
    if (count >= 0x80000000u)
        return 0;
    const long scaled = operations != nullptr && operations->convertQuantity != nullptr
                            ? operations->convertQuantity(static_cast<long>(count))
                            : static_cast<long>(count);
    return scaled < 0 ? 0 : static_cast<uint32_t>(scaled);
}

inline double ScaledRate(const GraphicalComplexityOperations* operations, double rate)
{
    return operations != nullptr && operations->convertRate != nullptr ? operations->convertRate(rate) : rate;
}
