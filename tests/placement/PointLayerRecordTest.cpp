// The stored forms of the decoration, particle and ambient sound layers:
// round trips in both byte orders, what the writer leaves out or truncates,
// the byte order the reader finds, and the records it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "ByteCuts.h"
#include "AmbientSoundLayer.h"
#include "ExtraLayer.h"
#include "MFile.h"
#include "ParticleLayer.h"
#include "SavedGlobals.h"

namespace {

constexpr int kOrders[] = {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian};

// Builds the value by shifts from single bytes, so the result does not depend on the host's own
// order: 00 00 00 03 read as big endian and 03 00 00 00 read as little endian both give 3. The
// caller must make sure that four bytes follow at.
uint32_t Word(const std::vector<uint8_t>& bytes, size_t at, int order)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; i++)
        v = order == ResourceLayout::kBigEndian ? (v << 8) | bytes[at + i] : v | uint32_t(bytes[at + i]) << (8 * i);
    return v;
}

// Reading a foreign record changes MFile::currentEndianness, which is shared beyond a single test,
// so the fixture puts it in the care of a SavedGlobals for as long as the test runs.
class PointLayerRecordTest : public ::testing::Test
{
protected:
    PointLayerRecordTest() : saved(MFile::currentEndianness) {}
    SavedGlobals saved;
};

TEST_F(PointLayerRecordTest, DecorationsRoundTripInBothByteOrders)
{
    // The first and last entries keep the default shadow and colour and so take the short form.
    // The middle one has its own colour and needs the long form.
    std::vector<ExtraLayerRecord::Entry> entries(3);
    entries[0].spriteNumber = 2500, entries[0].x = 12.7, entries[0].y = -12.7, entries[0].rotation = 1.5;
    entries[1].spriteNumber = 3, entries[1].x = -300, entries[1].y = 400, entries[1].shadowX = 40,
    entries[1].shadowY = -20, entries[1].red = 200, entries[1].alpha = 128;
    entries[2].spriteNumber = 9999, entries[2].x = 5, entries[2].y = 6;
    for (int order : kOrders)
    {
        const std::vector<uint8_t> bytes = ExtraLayerRecord::Write(entries, order);
        // One coloured record of 16 bytes between two plain ones of 12.
        ASSERT_EQ(bytes.size(), 96u + 12 + 16 + 12);
        // The header is 96 bytes: the layer's tag at 0, the count at 32, the extent as min x, max
        // x, min y, max y from 36, and two more tags at 88 and 92. The records follow.
        EXPECT_EQ(Word(bytes, 0, order), FourCharCode("LYRX"));
        EXPECT_EQ(Word(bytes, 32, order), 3u);
        EXPECT_EQ(int32_t(Word(bytes, 36, order)), -300);  // min x
        EXPECT_EQ(int32_t(Word(bytes, 40, order)), 12);    // max x, truncated
        EXPECT_EQ(int32_t(Word(bytes, 44, order)), -12);   // min y, truncated toward zero
        EXPECT_EQ(int32_t(Word(bytes, 48, order)), 400);
        EXPECT_EQ(Word(bytes, 88, order), FourCharCode("XTRA"));
        EXPECT_EQ(Word(bytes, 92, order), FourCharCode("DATA"));

        std::vector<ExtraLayerRecord::Entry> back;
        ASSERT_TRUE(ExtraLayerRecord::Read(bytes.data(), uint32_t(bytes.size()), &back)) << order;
        ASSERT_EQ(back.size(), 3u);
        EXPECT_EQ(back[0].spriteNumber, 2500u);
        EXPECT_EQ(back[0].x, 12);
        EXPECT_EQ(back[0].y, -12);
        // Rotations are stored as whole steps of 1/3600 radian, about 0.0003, so the tolerance
        // allows for the loss of one step.
        EXPECT_NEAR(back[0].rotation, 1.5, 1e-3);
        EXPECT_TRUE(back[0].Plain());
        EXPECT_EQ(back[1].spriteNumber, 3u);
        EXPECT_EQ(back[1].shadowX, 40);
        EXPECT_EQ(back[1].shadowY, -20);
        EXPECT_EQ(back[1].red, 200);
        // A channel that was not set keeps its full value of 255, even in a coloured record.
        EXPECT_EQ(back[1].green, 255);
        EXPECT_EQ(back[1].alpha, 128);
        // The third record reads correctly only if the reader moved on by 16 bytes after the
        // coloured one, not by 12.
        EXPECT_EQ(back[2].spriteNumber, 9999u);
        EXPECT_EQ(back[2].x, 5);
    }
}

TEST_F(PointLayerRecordTest, EmittersRoundTripInBothByteOrders)
{
    // The fractions are there to show that the writers cut toward zero and do not round: -3.7
    // becomes -3, the rate 6.9 becomes 6 and the strength 200.9 becomes 200.
    const std::vector<ParticleLayerRecord::Entry> smoke = {{1001, -3.7, 20.2, 6.9}, {7, 100, -100, 150}};
    const std::vector<AmbientSoundLayerRecord::Entry> surf = {{20003, 12.7, -12.7, 60.5, 200.9}, {1, 0, 0, 100, 100}};
    for (int order : kOrders)
    {
        const std::vector<uint8_t> p = ParticleLayerRecord::Write(smoke, order);
        // An emitter record has a fixed size, 24 bytes for particles and 26 for sounds, so the
        // length follows from the count alone.
        ASSERT_EQ(p.size(), 96u + 2 * 24);
        EXPECT_EQ(Word(p, 0, order), FourCharCode("LYRP"));
        std::vector<ParticleLayerRecord::Entry> pBack;
        ASSERT_TRUE(ParticleLayerRecord::Read(p.data(), uint32_t(p.size()), &pBack));
        ASSERT_EQ(pBack.size(), 2u);
        EXPECT_EQ(pBack[0].kindID, 1001u);
        EXPECT_EQ(pBack[0].x, -3);
        EXPECT_EQ(pBack[0].y, 20);
        EXPECT_EQ(pBack[0].rate, 6);
        EXPECT_EQ(pBack[1].rate, 150);

        const std::vector<uint8_t> s = AmbientSoundLayerRecord::Write(surf, order);
        ASSERT_EQ(s.size(), 96u + 2 * 26);
        EXPECT_EQ(Word(s, 0, order), FourCharCode("LYRS"));
        std::vector<AmbientSoundLayerRecord::Entry> sBack;
        ASSERT_TRUE(AmbientSoundLayerRecord::Read(s.data(), uint32_t(s.size()), &sBack));
        ASSERT_EQ(sBack.size(), 2u);
        EXPECT_EQ(sBack[0].soundID, 20003u);
        EXPECT_EQ(sBack[0].x, 12);
        EXPECT_EQ(sBack[0].y, -12);
        EXPECT_EQ(sBack[0].volume, 60);
        EXPECT_EQ(sBack[0].strength, 200);
        EXPECT_EQ(sBack[1].soundID, 1u);
    }
}

// Each writer leaves out what its record cannot name, and the count, size
// and extent follow what it wrote; an empty layer keeps the search's start.
TEST_F(PointLayerRecordTest, WritersLeaveOutWhatTheRecordCannotHold)
{
    const int host = ResourceLayout::HostByteOrder();
    // Placed far to the left on purpose: if the left-out entry still counted toward the extent,
    // min x would be -5000 instead of 7.
    ExtraLayerRecord::Entry far;
    far.spriteNumber = 10000, far.x = -5000;
    ExtraLayerRecord::Entry near;
    near.spriteNumber = 1, near.x = 7;
    // Each limit is tested from both sides. Sprite and kind numbers are dropped from 10000 on and
    // sounds from 30001 on, while kind 9999 and sound 30000 are written. An empty layer keeps a
    // minimum of 1000000000 above a maximum of -1000000000, so a reader of the extent can meet min
    // greater than max.
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t size;
        uint32_t count;
        int32_t minX, maxX;
    } cases[] = {
        {"empty decorations", ExtraLayerRecord::Write({}, host), 96, 0, 1000000000, -1000000000},
        {"empty particles", ParticleLayerRecord::Write({}, host), 96, 0, 1000000000, -1000000000},
        {"empty sounds", AmbientSoundLayerRecord::Write({}, host), 96, 0, 1000000000, -1000000000},
        {"sprite number 10000", ExtraLayerRecord::Write({far, near}, host), 96 + 12, 1, 7, 7},
        {"kind 10000", ParticleLayerRecord::Write({{10000, -900, 0, 1}, {9999, 3, 0, 1}}, host), 96 + 24, 1, 3, 3},
        {"sound 30001", AmbientSoundLayerRecord::Write({{30001, -900, 0, 1, 1}, {30000, 4, 0, 1, 1}}, host),
         96 + 26, 1, 4, 4},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.bytes.size(), c.size) << c.what;
        EXPECT_EQ(Word(c.bytes, 32, host), c.count) << c.what;
        EXPECT_EQ(int32_t(Word(c.bytes, 36, host)), c.minX) << c.what;
        EXPECT_EQ(int32_t(Word(c.bytes, 40, host)), c.maxX) << c.what;
    }
}

TEST_F(PointLayerRecordTest, RotationsAreStoredInOneTurnAndPlacesHeldToTheField)
{
    // Minus a quarter turn becomes 3 pi / 2, about 4.71239. Times 3600 that is 16964.6, cut to
    // 16964. The places do not fit 16 bits and are held at the nearest end, 32767 and -32768,
    // instead of wrapping round.
    ExtraLayerRecord::Entry turned;
    turned.rotation = -M_PI / 2;  // 3 pi / 2 after normalising
    turned.x = 40000;
    turned.y = -40000.5;
    const std::vector<uint8_t> bytes = ExtraLayerRecord::Write({turned}, ResourceLayout::HostByteOrder());
    ExtraLayerRecord::Record record;
    // The first record starts right after the 96 byte header. It is copied out because the byte
    // buffer promises no alignment for a Record, and its fields can be compared directly because
    // it was written in the host's order.
    std::memcpy(&record, bytes.data() + 96, sizeof record);
    EXPECT_EQ(record.rotation, 16964);
    EXPECT_EQ(record.x, 32767);
    EXPECT_EQ(record.y, -32768);

    // Reading divides by the same scale: 5654 / 3600 = 1.57056, within the tolerance of the
    // expected value.
    record.rotation = 5654;
    std::vector<uint8_t> read = bytes;
    std::memcpy(read.data() + 96, &record, sizeof record);
    std::vector<ExtraLayerRecord::Entry> back;
    ASSERT_TRUE(ExtraLayerRecord::Read(read.data(), uint32_t(read.size()), &back));
    EXPECT_NEAR(back[0].rotation, 1.5706, 1e-4);
}

// Every stored rotation step of one turn reads back and is written as the
// same step: the value passes through single precision on the way.
TEST_F(PointLayerRecordTest, EveryRotationStepIsWrittenBackAsItWasStored)
{
    ExtraLayerRecord::Entry entry;
    // One plain record serves as the template; the loop changes nothing in it but the rotation.
    std::vector<uint8_t> bytes = ExtraLayerRecord::Write({entry}, ResourceLayout::HostByteOrder());
    int changed = 0, first = -1;
    // One turn is 2 pi * 3600 = 22619.5 steps, so 22619 is the last step below a full turn. It
    // also fits the signed 16 bit field.
    for (int step = 0; step < 22620; ++step)
    {
        ExtraLayerRecord::Record record;
        std::memcpy(&record, bytes.data() + 96, sizeof record);
        record.rotation = static_cast<int16_t>(step);
        std::memcpy(bytes.data() + 96, &record, sizeof record);
        std::vector<ExtraLayerRecord::Entry> back;
        ASSERT_TRUE(ExtraLayerRecord::Read(bytes.data(), uint32_t(bytes.size()), &back));
        // The writer cuts the fraction off, so a value read back even a hair below its step would
        // be written as the step before. This is what the loop looks for.
        const std::vector<uint8_t> again = ExtraLayerRecord::Write(back, ResourceLayout::HostByteOrder());
        std::memcpy(&record, again.data() + 96, sizeof record);
        if (record.rotation != step)
        {
            // Differences are counted instead of failing at once, so a broken conversion gives one
            // message with the total and the first step, not thousands.
            ++changed;
            if (first < 0)
                first = step;
        }
    }
    EXPECT_EQ(changed, 0) << "first at step " << first;
}

// The reader finds the order from the count word. A foreign count turns the
// shared reading order to the foreign one; a record this program wrote is
// still read right after that, and an empty foreign one changes nothing.
TEST_F(PointLayerRecordTest, TheCountWordTellsTheByteOrder)
{
    const int host = ResourceLayout::HostByteOrder();
    // Relies on the two order constants being 0 and 1.
    const int foreign = 1 - host;
    const std::vector<ParticleLayerRecord::Entry> two = {{1, 1, 2, 3}, {2, 4, 5, 6}};
    std::vector<ParticleLayerRecord::Entry> back;

    // Starts from the host's order, so that any change seen below comes from the reads.
    MFile::currentEndianness = MFile::hostEndianness;
    const std::vector<uint8_t> emptyForeign = ParticleLayerRecord::Write({}, foreign);
    // A count of zero has the same bytes in both orders, so it gives the reader no reason to
    // switch.
    ASSERT_TRUE(ParticleLayerRecord::Read(emptyForeign.data(), uint32_t(emptyForeign.size()), &back));
    EXPECT_EQ(MFile::currentEndianness, MFile::hostEndianness);

    const std::vector<uint8_t> foreignTwo = ParticleLayerRecord::Write(two, foreign);
    // Taken in the host's order, the foreign count of 2 would be 0x02000000, or 33554432 records,
    // far more than the data holds.
    ASSERT_TRUE(ParticleLayerRecord::Read(foreignTwo.data(), uint32_t(foreignTwo.size()), &back));
    EXPECT_NE(MFile::currentEndianness, MFile::hostEndianness);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].x, 4);

    const std::vector<uint8_t> hostTwo = ParticleLayerRecord::Write(two, host);
    // The shared order is still the foreign one here and is deliberately not reset: the reader
    // must go by this record's own count, not by what the last read left behind.
    ASSERT_TRUE(ParticleLayerRecord::Read(hostTwo.data(), uint32_t(hostTwo.size()), &back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].rate, 6);
}

TEST_F(PointLayerRecordTest, RecordsRunningPastTheirDataAreRefused)
{
    const int host = ResourceLayout::HostByteOrder();
    // Takes its bytes by value, so the shortened record is a copy and the one passed in stays
    // whole.
    const auto cut = [](std::vector<uint8_t> bytes, size_t drop) {
        DropLastBytes(bytes, drop);
        return bytes;
    };
    // Overwrites the count word at 32 in the host's order, so it suits only records written in
    // that order.
    const auto recount = [](std::vector<uint8_t> bytes, uint32_t count) {
        std::memcpy(bytes.data() + 32, &count, 4);
        return bytes;
    };
    ExtraLayerRecord::Entry plain, coloured;
    plain.spriteNumber = coloured.spriteNumber = 1;
    // A single channel away from its default is enough to give this entry the 16 byte form.
    coloured.blue = 0;
    std::vector<uint8_t> badTags = ExtraLayerRecord::Write({plain}, host);
    // Spoils the layer's tag at the start of the header. Such a record is still accepted: the
    // reader does not refuse data for its tag.
    std::memset(badTags.data(), 'z', 4);
    // Two cases need care. A lone coloured record less 4 bytes leaves 12, enough for the counted
    // plain record but not for the colour its flag announces. A count of 0xFFFFFFFF times 24 plus
    // the 96 byte header wraps to 72 in 32 bits, which would look shorter than the data, so the
    // size must not be worked out that way.
    const struct
    {
        const char* what;
        int format;  // 0 decorations, 1 particles, 2 sounds
        std::vector<uint8_t> bytes;
        bool accepted;
    } cases[] = {
        {"shorter than the header", 0, std::vector<uint8_t>(95, 0), false},
        {"the last colour cut", 0, cut(ExtraLayerRecord::Write({plain, coloured}, host), 1), false},
        {"a colour flag past the count's records", 0, cut(ExtraLayerRecord::Write({coloured}, host), 4), false},
        {"mixed forms whole", 0, ExtraLayerRecord::Write({coloured, plain, coloured}, host), true},
        {"tags that do not match", 0, badTags, true},
        {"65535 counted, none there", 1, recount(ParticleLayerRecord::Write({}, host), 0xFFFF), false},
        {"a count near 2^32", 1, recount(ParticleLayerRecord::Write({}, host), 0xFFFFFFFF), false},
        {"one emitter short", 1, cut(ParticleLayerRecord::Write({{1, 0, 0, 1}}, host), 1), false},
        {"three counted, two there", 2, recount(AmbientSoundLayerRecord::Write({{1, 0, 0, 1, 1}, {1, 0, 0, 1, 1}}, host), 3), false},
    };
    for (const auto& c : cases)
    {
        const uint8_t* data = c.bytes.data();
        const uint32_t length = uint32_t(c.bytes.size());
        std::vector<ExtraLayerRecord::Entry> x;
        std::vector<ParticleLayerRecord::Entry> p;
        std::vector<AmbientSoundLayerRecord::Entry> s;
        // Only the reader for the case's format runs; the other two lists stay empty. The test
        // compares the verdict alone, not what a refused read may have put into its list.
        const bool accepted = c.format == 0   ? ExtraLayerRecord::Read(data, length, &x)
                              : c.format == 1 ? ParticleLayerRecord::Read(data, length, &p)
                                              : AmbientSoundLayerRecord::Read(data, length, &s);
        EXPECT_EQ(accepted, c.accepted) << c.what;
    }
}

} // namespace
