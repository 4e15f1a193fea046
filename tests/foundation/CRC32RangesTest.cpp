// The CRC-32 of any range of a block, from the registers kept at every
// 16th byte, agrees with the CRC of the range's bytes read through.
#include "CRC32Ranges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "MResource.h"

namespace {

TEST(CRC32RangesTest, EveryRangeHasTheCRCOfItsBytes)
{
    std::mt19937 random(7);
    for (size_t size : {size_t(0), size_t(1), size_t(15), size_t(16), size_t(17), size_t(4099)})
    {
        std::vector<uint8_t> bytes(size);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(random());
        const CRC32Ranges ranges(bytes.data(), bytes.size());
        std::vector<std::pair<size_t, size_t>> cases = {{0, size}, {size, size}, {0, 0}};
        for (int i = 0; i < 200 && size > 0; ++i)
        {
            const size_t a = random() % (size + 1);
            const size_t b = random() % (size + 1);
            cases.emplace_back(std::min(a, b), std::max(a, b));
        }
        for (const auto& [start, end] : cases)
            EXPECT_EQ(ranges.Of(start, end), MResource::CalculateCRC32(bytes.data() + start, end - start))
                << size << ": " << start << ".." << end;
    }
}

TEST(CRC32RangesTest, CarryingOverZeroBytesIsReadingThem)
{
    const std::vector<uint8_t> zeros(3 * 1024 * 1024 + 5, 0);
    // The register after "abc" (not complemented), read on over zero bytes.
    const uint32_t state = ~MResource::CalculateCRC32("abc", 3);
    for (size_t count : {size_t(1), size_t(1023), size_t(1024), size_t(1025), size_t(4095), size_t(4096),
                         size_t(4097), size_t(1 << 20), zeros.size()})
    {
        std::vector<uint8_t> text = {'a', 'b', 'c'};
        text.insert(text.end(), zeros.begin(), zeros.begin() + long(count));
        EXPECT_EQ(~CRC32Ranges::CarriedOver(state, count), MResource::CalculateCRC32(text.data(), text.size()))
            << count;
    }
}

TEST(CRC32RangesTest, CarryingByTheInstructionIsCarryingBitByBit)
{
    // Where the processor multiplies carry-less, both ways run; elsewhere
    // they are one way.
    std::mt19937_64 random(11);
    for (int i = 0; i < 2000; ++i)
    {
        const auto state = static_cast<uint32_t>(random());
        // Lengths of one, two and three 12-bit pieces, and past 2^36.
        const uint64_t count = random() >> (27 + i % 37);
        EXPECT_EQ(CRC32Ranges::CarriedOver(state, count), CRC32Ranges::CarriedOverBitByBit(state, count))
            << state << " over " << count;
    }
}

} // namespace
