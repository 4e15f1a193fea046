// The one way a stored record is described: a struct, its field table, and
// the reader and writer that convert by the table.
#include "RecordLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

using namespace ResourceLayout;

namespace {

// Describes a 24-byte record by a field table and checks the conversions that follow that table.
// The same table goes to SwapFields, SwapPlan, Write and Read, and each entry's role decides
// whether its bytes are reversed: numbers are, text and tags are not. The tests build on one
// another, from the entries and the rules of Fits to swapping in place and then a full round trip
// through bytes.
struct Sample
{
    char name[6];
    uint16_t half;
    uint32_t words[3];
    uint32_t tag;
};
// 6 + 2 + 3 * 4 + 4 = 24, so there is no padding; the offsets expected below rest on this.
static_assert(sizeof(Sample) == 24);

constexpr LayoutField kSampleFields[] = {
    RECORD_FIELD(Sample, name, kText),
    RECORD_FIELD(Sample, half, kSwapAlways),
    RECORD_ARRAY(Sample, words, kSwapAlways),
    RECORD_FIELD(Sample, tag, kTag),
};
// Reordering the entries, or letting two overlap, stops the build here.
static_assert(RecordLayout::Fits(kSampleFields, sizeof(Sample)));

TEST(RecordLayout, FieldEntriesComeFromTheStruct)
{
    EXPECT_EQ(kSampleFields[1].offset, 6u);
    EXPECT_EQ(kSampleFields[1].width, 2u);
    EXPECT_EQ(kSampleFields[2].offset, 8u);
    EXPECT_EQ(kSampleFields[2].width, 4u);
    EXPECT_EQ(kSampleFields[2].count, 3u);
    // Offset plus width times count: 8 + 4 * 3 = 20, where the tag begins.
    EXPECT_EQ(kSampleFields[2].End(), 20u);
    EXPECT_EQ(kSampleFields[3].count, 1u);
}

TEST(RecordLayout, FitsOnlyOrderedFieldsInsideTheRecord)
{
    struct Case
    {
        const char* what;
        std::vector<LayoutField> fields;
        size_t size;
        bool fits;
    };
    // The fourth number of an entry is its count. Back to back, 4 + 2 * 2 = 8 just fills the
    // record, while three words from offset 0 need 12 bytes of 8.
    const Case cases[] = {
        {"no fields", {}, 0, true},
        {"back to back", {{0, 4, kSwapAlways}, {4, 2, kSwapAlways, 2}}, 8, true},
        {"a gap is allowed", {{0, 4, kSwapAlways}, {8, 4, kSwapAlways}}, 12, true},
        {"an array past the end", {{0, 4, kSwapAlways, 3}}, 8, false},
        {"overlapping", {{0, 4, kSwapAlways}, {2, 2, kSwapAlways}}, 8, false},
        {"out of order", {{4, 4, kSwapAlways}, {0, 4, kSwapAlways}}, 8, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordLayout::Fits(c.fields, c.size), c.fits) << c.what;
}

// An array entry converts exactly as its words listed one by one, field by
// field and through a swap plan.
TEST(RecordLayout, AnArrayEntrySwapsLikeItsWordsListedOneByOne)
{
    // Name and tag are left out because kSwapAlways does not select them. The entries at 8, 12 and
    // 16 stand for the one array entry.
    const LayoutField listed[] = {{6, 2, kSwapAlways}, {8, 4, kSwapAlways}, {12, 4, kSwapAlways}, {16, 4, kSwapAlways}};
    std::array<uint8_t, 24> expected{}, byTable{}, byPlan{};
    // The 24 values run from 3 to 118 without a repeat, so a byte moved to the wrong place shows.
    for (size_t i = 0; i < expected.size(); ++i)
        expected[i] = byTable[i] = byPlan[i] = static_cast<uint8_t>(i * 5 + 3);
    SwapFields(expected.data(), listed, kSwapAlways);
    SwapFields(byTable.data(), kSampleFields, kSwapAlways);
    const SwapPlan plan(kSampleFields, kSwapAlways);
    plan.Apply(byPlan.data());
    EXPECT_EQ(byTable, expected);
    EXPECT_EQ(byPlan, expected);
    // The tag counts towards the extent although it is not swapped; the last swapped byte is 19.
    EXPECT_EQ(plan.Extent(), 24u);
}

TEST(RecordLayout, WriterAndReaderConvertNumbersOnlyAndRoundTrip)
{
    const Sample sample{{'a', 'b', 'c', 'd', 'e', 'f'}, 0x0102, {0x11223344, 0x55667788, 0x99AABBCC}, 0x54414731};
    for (bool swap : {false, true})
    {
        std::array<uint8_t, sizeof(Sample)> bytes{};
        RecordLayout::Write(sample, kSampleFields, swap, bytes.data());
        EXPECT_EQ(bytes[0], 'a');
        // The expected bytes are those of a little-endian host: 0x0102 is stored as 02 01, and
        // swapped as 01 02.
        EXPECT_EQ(bytes[6], swap ? 0x01 : 0x02) << "swap " << swap;
        EXPECT_EQ(bytes[8], swap ? 0x11 : 0x44) << "swap " << swap;
        EXPECT_EQ(bytes[16], swap ? 0x99 : 0xCC) << "swap " << swap;
        EXPECT_EQ(bytes[20], 0x31) << "a tag keeps the writer's own order";

        Sample back{};
        ASSERT_TRUE(RecordLayout::Read(bytes.data(), bytes.size(), kSampleFields, swap, back));
        EXPECT_EQ(back.half, sample.half);
        EXPECT_EQ(back.words[2], sample.words[2]);
        EXPECT_EQ(back.tag, sample.tag);
    }
}

TEST(RecordLayout, AShortRecordIsRefusedAndLeavesTheStructAlone)
{
    std::array<uint8_t, sizeof(Sample) - 1> bytes{};
    // Had Read copied anything before refusing the 23 bytes, half would hold 0xEEEE instead of 7.
    bytes.fill(0xEE);
    Sample out{};
    out.half = 7;
    EXPECT_FALSE(RecordLayout::Read(bytes.data(), bytes.size(), kSampleFields, false, out));
    EXPECT_EQ(out.half, 7u);
    EXPECT_FALSE(RecordLayout::Read(nullptr, sizeof(Sample), kSampleFields, false, out));
}

} // namespace
