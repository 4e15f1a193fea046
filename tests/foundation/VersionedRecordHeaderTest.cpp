/*
 * Builds records with a 32-byte header in either byte order and checks that they read back to the
 * same host-order words. Read fills a separate header and FlipInPlace changes the bytes where they
 * lie, and both must give identical memory. Neither judges the contents beyond the length;
 * IsValidFor does that afterwards.
 */
#include "RecordBuilder.h"
#include "VersionedRecordHeader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace ResourceLayout;

namespace {

constexpr uint32_t kTHUM = FourCharCode("THUM");

TEST(VersionedRecordHeader, BigEndianBytesAreTheTagsInReadingOrder)
{
    const std::vector<uint8_t> record =
        RecordBuilder(kBigEndian).Header(kTHUM, VersionedRecordHeader::kParticleVersion).U32(0x11223344).Data();
    ASSERT_EQ(record.size(), 36u);
    EXPECT_EQ(std::memcmp(record.data(), "THUMVERS\x02\x02\x02\x02Res1Res2Res3Res4----", 32), 0);
    EXPECT_EQ(std::memcmp(record.data() + 32, "\x11\x22\x33\x44", 4), 0);
}

TEST(VersionedRecordHeader, ReadsBackInEitherOrder)
{
    for (int order : {kBigEndian, kLittleEndian})
    {
        const std::vector<uint8_t> record = RecordBuilder(order).Header(kTHUM).Data();
        // Swapping is needed only when the record's order differs from the host's, so on any host
        // one pass swaps and the other does not.
        const bool swap = order != HostByteOrder();
        VersionedRecordHeader header{};
        ASSERT_TRUE(VersionedRecordHeader::Read(record.data(), 32, swap, &header));
        EXPECT_TRUE(header.IsValidFor(kTHUM));
        EXPECT_FALSE(header.IsValidFor(FourCharCode("SPRT")));
        EXPECT_EQ(header.version, VersionedRecordHeader::kCurrentVersion);
        EXPECT_EQ(header.reserved[3], VersionedRecordHeader::kReserved4);

        std::vector<uint8_t> inPlace = record;
        ASSERT_TRUE(VersionedRecordHeader::FlipInPlace(inPlace.data(), 32, swap));
        EXPECT_EQ(std::memcmp(inPlace.data(), &header, 32), 0);
    }
}

TEST(VersionedRecordHeader, ShortDataAndBrokenWords)
{
    std::vector<uint8_t> record = RecordBuilder(HostByteOrder()).Header(kTHUM).Data();
    VersionedRecordHeader header{};
    // One byte short of the full header is enough to be refused.
    EXPECT_FALSE(VersionedRecordHeader::Read(record.data(), 31, false, &header));
    EXPECT_FALSE(VersionedRecordHeader::FlipInPlace(record.data(), 31, true));
    EXPECT_FALSE(VersionedRecordHeader::Read(nullptr, 32, false, &header));

    // Word 1 holds the VERS tag and word 7 the closing dashes. One flipped bit in either still
    // reads, but no longer validates.
    for (size_t word : {1u, 7u})
    {
        std::vector<uint8_t> broken = record;
        broken[word * 4] ^= 0x01;
        ASSERT_TRUE(VersionedRecordHeader::Read(broken.data(), 32, false, &header));
        EXPECT_FALSE(header.IsValidFor(kTHUM)) << word;
    }
    // The reserved words are never checked.
    std::vector<uint8_t> reserved = record;
    // Byte 12 opens word 3, the first reserved word.
    reserved[12] = 'X';
    ASSERT_TRUE(VersionedRecordHeader::Read(reserved.data(), 32, false, &header));
    EXPECT_TRUE(header.IsValidFor(kTHUM));
}

} // namespace
