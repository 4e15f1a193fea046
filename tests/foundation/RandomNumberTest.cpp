#include "RandomNumber.h"
#include "SharedWorld.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

class RandomNumberTest : public ::testing::Test
{
protected:
    RandomGenerator g;
};

TEST_F(RandomNumberTest, ExactSequenceFromASeed)
{
    g.Seed(0);
    EXPECT_EQ(g.Crank(), 32767u);
    EXPECT_EQ(g.numberCranks, 1u);
    EXPECT_EQ(g.Crank(), 3001915890u);
    EXPECT_EQ(g.numberCranks, 2u);

    // The start-up seed, worked out by hand modulo 2^32.
    g.Seed(RandomNumber::kInitialSeed);
    uint64_t expected = RandomNumber::kInitialSeed;
    for (int i = 0; i < 5; ++i)
    {
        expected = (expected * 1664525u + 32767u) & 0xFFFFFFFFu;
        EXPECT_EQ(g.Crank(), expected) << "draw " << i;
    }
    EXPECT_EQ(g.numberCranks, 5u);
    g.Seed(77);
    EXPECT_EQ(g.numberCranks, 0u);
}

TEST_F(RandomNumberTest, ValuesScaleTheNewSeed)
{
    g.Seed(0);
    EXPECT_DOUBLE_EQ(g.Unit(), 32767.0 / 4294967296.0);
    EXPECT_DOUBLE_EQ(g.Range(100.0), 3001915890.0 * 100.0 / 4294967296.0);
    g.Seed(0);
    EXPECT_DOUBLE_EQ(g.Angle(), 32767.0 * 6.283185307179586 / 4294967296.0);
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
        g.Seed(c.seed);
        const double value = g.Range(c.range);
        EXPECT_GE(value, 0.0);
        EXPECT_LT(value, c.range);
    }
    g.Seed(toMaximum);
    EXPECT_LT(g.Unit(), 1.0);
    g.Seed(toMaximum);
    EXPECT_LT(g.Angle(), 6.283185307179586);

    // Over many draws each tenth of [0, 1) is reached about equally.
    g.Seed(12345);
    int buckets[10] = {};
    for (int i = 0; i < 100000; ++i)
        ++buckets[static_cast<int>(g.Unit() * 10.0)];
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

TEST(LentGenerator, DrawsFromWhatItIsLentElseFromItsOwnFromTheInitialSeed)
{
    LentGenerator draws;
    RandomGenerator fresh;
    EXPECT_EQ(fresh.currentSeed, RandomNumber::kInitialSeed);
    // Lent none: its own, the same numbers a fresh generator gives.
    EXPECT_EQ(&draws.Draws(), &draws.own);
    EXPECT_EQ(draws.Draws().Crank(), fresh.Crank());
    EXPECT_EQ(draws.Draws().Crank(), fresh.Crank());
    // Lent one: every draw moves the lent generator and leaves its own where it was.
    RandomGenerator world;
    world.Seed(5);
    draws.lent = &world;
    const RandomGenerator ownBefore = draws.own;
    RandomGenerator expected;
    expected.Seed(5);
    EXPECT_EQ(draws.Draws().Unit(), expected.Unit());
    EXPECT_EQ(world, expected);
    EXPECT_EQ(draws.own, ownBefore);
    // A copy keeps drawing from the same lent generator.
    LentGenerator copy = draws;
    copy.Draws().Crank();
    EXPECT_EQ(world.numberCranks, 2u);
}

} // namespace
