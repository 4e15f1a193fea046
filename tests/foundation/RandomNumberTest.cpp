#include "RandomNumber.h"
#include "SavedGlobals.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

class RandomNumberTest : public ::testing::Test
{
protected:
    SavedGlobals saved{RandomNumber::currentSeed, RandomNumber::numberCranks};
};

TEST_F(RandomNumberTest, ExactSequenceFromASeed)
{
    RandomNumber::Seed(0);
    EXPECT_EQ(RandomNumber::Crank(), 32767u);
    EXPECT_EQ(RandomNumber::numberCranks, 1u);
    EXPECT_EQ(RandomNumber::Crank(), 3001915890u);
    EXPECT_EQ(RandomNumber::numberCranks, 2u);

    // The start-up seed, worked out by hand modulo 2^32.
    RandomNumber::Seed(RandomNumber::kInitialSeed);
    uint64_t expected = RandomNumber::kInitialSeed;
    for (int i = 0; i < 5; ++i)
    {
        expected = (expected * 1664525u + 32767u) & 0xFFFFFFFFu;
        EXPECT_EQ(RandomNumber::Crank(), expected) << "draw " << i;
    }
    EXPECT_EQ(RandomNumber::numberCranks, 5u);
    RandomNumber::Seed(77);
    EXPECT_EQ(RandomNumber::numberCranks, 0u);
}

TEST_F(RandomNumberTest, ValuesScaleTheNewSeed)
{
    RandomNumber::Seed(0);
    EXPECT_DOUBLE_EQ(RandomNumber::Unit(), 32767.0 / 4294967296.0);
    EXPECT_DOUBLE_EQ(RandomNumber::Range(100.0), 3001915890.0 * 100.0 / 4294967296.0);
    RandomNumber::Seed(0);
    EXPECT_DOUBLE_EQ(RandomNumber::Angle(), 32767.0 * 6.283185307179586 / 4294967296.0);
}

TEST_F(RandomNumberTest, ValuesStayInTheirRanges)
{
    // The extremes of the seed: the draw after seed s is s * 1664525 + 32767.
    // Seeds whose next draw is 2^32 - 1 and 0, found with the inverse of the multiplier.
    const uint32_t inverse = 0xFEE058C5u; // 1664525 * inverse = 1 modulo 2^32
    ASSERT_EQ(static_cast<uint32_t>(1664525u * inverse), 1u);
    const uint32_t toMaximum = static_cast<uint32_t>((0xFFFFFFFFu - 32767u) * inverse);
    const uint32_t toZero = static_cast<uint32_t>((0u - 32767u) * inverse);
    struct Case { uint32_t seed; double range; };
    for (const Case& c : {Case{toMaximum, 1.0}, Case{toMaximum, 3.0}, Case{toMaximum, 1e9},
                          Case{toZero, 1.0}, Case{toZero, 50.0}})
    {
        RandomNumber::Seed(c.seed);
        const double value = RandomNumber::Range(c.range);
        EXPECT_GE(value, 0.0);
        EXPECT_LT(value, c.range);
    }
    RandomNumber::Seed(toMaximum);
    EXPECT_LT(RandomNumber::Unit(), 1.0);
    RandomNumber::Seed(toMaximum);
    EXPECT_LT(RandomNumber::Angle(), 6.283185307179586);

    // Over many draws each tenth of [0, 1) is reached about equally.
    RandomNumber::Seed(12345);
    int buckets[10] = {};
    for (int i = 0; i < 100000; ++i)
        ++buckets[static_cast<int>(RandomNumber::Unit() * 10.0)];
    for (int count : buckets)
        EXPECT_NEAR(count, 10000, 600);
}

TEST_F(RandomNumberTest, SeedFromTheClock)
{
    struct Case { double clock; uint32_t seed; };
    for (const Case& c : {Case{0.0, 0u}, Case{1.5, 1536u}, Case{1000.0009, 1024000u},
                          Case{4194304.0, 0xFFFFFFFFu}, Case{1e12, 0xFFFFFFFFu}, Case{-3.0, 0u}})
        EXPECT_EQ(RandomNumber::SeedFromClock(c.clock), c.seed) << c.clock;
}

} // namespace
