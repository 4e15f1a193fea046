#include "RandomNumber.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace {

// The next state of the step, worked out by hand modulo 2^32.
uint32_t NextState(uint32_t state)
{
    return static_cast<uint32_t>((static_cast<uint64_t>(state) * 1664525u + 32767u) & 0xFFFFFFFFu);
}

struct Bounds
{
    double low;
    double high;
};

constexpr Bounds kBounds[] = {
    {0.0, 1.0},   {10.0, 30.0},        {-16.0, 16.0},   {-256.0, -128.0}, {0.0, 6.283185307179586},
    {0.03, 0.09}, {5.0, 10.0},         {1e9, 3e9},      {30.0, 10.0},     {-1e300, 1e300},
    {2.0, 2.0},   {1e-250, 3e-250},    {0.1, 0.1 + 3e-17}};

TEST(RandomRange, IsTheLowEndPlusTheDrawnShareOfTheWidthAndStepsOnce)
{
    for (const Bounds& b : kBounds)
    {
        RandomGenerator g;
        g.Seed(0);
        uint32_t state = 0;
        for (int i = 0; i < 4; ++i)
        {
            state = NextState(state);
            const double share = static_cast<double>(state) / 4294967296.0;
            EXPECT_EQ(Uniform(g, b.low, b.high), b.low + (b.high - b.low) * share)
                << "[" << b.low << ", " << b.high << ") draw " << i;
            EXPECT_EQ(g.currentSeed, state);
            EXPECT_EQ(g.numberCranks, static_cast<uint32_t>(i + 1));
        }
    }
}

TEST(RandomRange, StaysWithinItsBoundsAtTheExtremesOfTheDraw)
{
    // Seeds whose next draw is 0 and 2^32 - 1, through the inverse of the multiplier.
    const uint32_t inverse = 0xFEE058C5u;
    ASSERT_EQ(static_cast<uint32_t>(1664525u * inverse), 1u);
    const uint32_t toZero = static_cast<uint32_t>((0u - 32767u) * inverse);
    const uint32_t toMaximum = static_cast<uint32_t>((0xFFFFFFFFu - 32767u) * inverse);
    RandomGenerator g;
    g.Seed(toZero);
    EXPECT_EQ(Uniform(g, -4.0, 12.0), -4.0);
    g.Seed(toMaximum);
    const double top = Uniform(g, -4.0, 12.0);
    EXPECT_LT(top, 12.0);
    EXPECT_GT(top, 12.0 - 1e-8);
}

// Some families drew a range as low + Range(high - low), the others as
// low + (high - low) Unit(); the one helper keeps both families' numbers
// because the two are the same double for every draw.
TEST(RandomRange, TheRangeScaledDrawGivesTheSameNumberBitForBit)
{
    for (const Bounds& b : kBounds)
    {
        RandomGenerator scaled;
        RandomGenerator helper;
        for (uint32_t seed : {0u, 1u, 77u, 0x12C17EEFu, 0xFFFFFFFFu})
        {
            scaled.Seed(seed);
            helper.Seed(seed);
            for (int i = 0; i < 2000; ++i)
            {
                const double expected = b.low + scaled.Range(b.high - b.low);
                const double drawn = Uniform(helper, b.low, b.high);
                ASSERT_EQ(std::bit_cast<uint64_t>(drawn), std::bit_cast<uint64_t>(expected))
                    << "[" << b.low << ", " << b.high << ") seed " << seed << " draw " << i;
            }
            EXPECT_EQ(helper, scaled);
        }
    }
}

} // namespace
