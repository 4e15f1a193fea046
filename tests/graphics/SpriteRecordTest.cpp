/*
 * Builds sprite records as bytes and checks how their headers are decoded, refused and written.
 * The parameterised tests run once for each byte order: the fixture's builder writes a record in
 * that order, and its Decode passes on whether the words need swapping on this host. A test alters
 * the builder's small valid record, then compares either the verdict or the decoded fields. The
 * two plain tests at the end work in the host's order without swapping; one edits the name bytes
 * in place, the other reads back what the header writer produced.
 */
#include "SpriteRecord.h"
#include "SpriteRecordBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

using Verdict = SpriteRecord::Verdict;

// Every header rule is checked with records written in both byte orders.
class SpriteRecordOrderTest : public ::testing::TestWithParam<int>
{
protected:
    // An accepted record of 8 * 8 * 4 = 256 pixel bytes behind the header. Later calls on the
    // builder replace these settings, so a test states only what it changes.
    SpriteRecordBuilder Builder() const
    {
        SpriteRecordBuilder b(GetParam());
        b.Format(SpriteRecord::kRGBA).Size(8, 8).Grid(1, 1).Fill({10, 20, 30, 255});
        return b;
    }
    // Swapping depends on the record and the host together: on a little-endian host only the
    // big-endian records need it.
    bool Swap() const { return GetParam() != ResourceLayout::HostByteOrder(); }
    Verdict Decode(const std::vector<uint8_t>& record, SpriteRecord::Header& h) const
    {
        return SpriteRecord::Decode(record.data(), record.size(), Swap(), h);
    }
};

TEST_P(SpriteRecordOrderTest, FieldsReadTheSameInEitherOrder)
{
    std::vector<uint8_t> record = Builder()
                                      .Name("Fighter")
                                      .Size(100, 64)
                                      .Grid(3, 2)
                                      .Loop(1)
                                      .Frames(1, 4)
                                      .Tiling(1)
                                      .Fill({1, 2, 3, 4})
                                      .Build();
    SpriteRecord::Header h;
    ASSERT_EQ(Decode(record, h), Verdict::kAccepted);
    // The tools pad the name with blanks; the reader keeps all 34 characters.
    EXPECT_EQ(std::string(h.name), std::string("Fighter") + std::string(27, ' '));
    EXPECT_EQ(h.pixelFormat, SpriteRecord::kRGBA);
    EXPECT_TRUE(h.tiling);
    EXPECT_EQ(h.width, 100);
    EXPECT_EQ(h.height, 64);
    EXPECT_EQ(h.frameCount, 6);
    EXPECT_EQ(h.frameWidth, 33); // 100 / 3: a frame shows a third of the sheet
    EXPECT_EQ(h.frameHeight, 32);
    EXPECT_EQ(h.loopFormat, SpriteRecord::kBackAndForth);
    EXPECT_EQ(h.firstFrame, 1);
    EXPECT_EQ(h.lastFrame, 4);
    EXPECT_EQ(h.layoutCode, SpriteRecord::kLayoutRGBA);
    // Pixel bytes are never swapped.
    EXPECT_EQ(record[SpriteRecord::kHeaderSize], 1);
    // The first pixel starts right behind the header, so its fourth byte is the alpha of the fill.
    EXPECT_EQ(record[SpriteRecord::kHeaderSize + 3], 4);
}

TEST_P(SpriteRecordOrderTest, WordRulesOfTheHeader)
{
    // The offset and word are patched into a valid record; the other members are what the header
    // should then hold. Each row repeats the defaults for the fields it leaves alone, so a patch
    // that disturbs a neighbouring field is noticed.
    struct Case
    {
        const char* what;
        size_t offset;
        uint32_t word;
        double xScale, frameRate;
        uint16_t width;
        bool tiling;
        uint16_t loop;
    };
    // Scales and rates are 16.16 fixed point: (1 << 16) | 16384 is 1 + 16384 / 65536 = 1.25. A
    // scale is cut down to whole tenths, so 1.25 gives 12 tenths, while a rate keeps its fraction.
    // A width uses only its low 16 bits, 65544 reading as 8, but a loop word counts whole: 0x10001
    // is not taken for 1.
    const Case cases[] = {
        {"scale 1.25 reads 1.2", SpriteRecord::kXScaleOffset, (1u << 16) | 16384, 12 * 0.1, 0, 8, false, 0},
        {"scale 0.5 reads 0.5", SpriteRecord::kXScaleOffset, 32768, 5 * 0.1, 0, 8, false, 0},
        {"scale 0.99998 reads 0.9", SpriteRecord::kXScaleOffset, 65535, 9 * 0.1, 0, 8, false, 0},
        {"rate 10.5 as read", SpriteRecord::kFrameRateOffset, (10u << 16) | 32768, 1.0, 10.5, 8, false, 0},
        {"low 16 bits of the width", SpriteRecord::kWidthOffset, (1u << 16) | 8, 1.0, 0, 8, false, 0},
        {"tiling word 2 clamps", SpriteRecord::kTilingOffset, 2, 1.0, 0, 8, false, 0},
        {"tiling word 1 repeats", SpriteRecord::kTilingOffset, 1, 1.0, 0, 8, true, 0},
        {"loop 3 reads as looping", SpriteRecord::kLoopFormatOffset, 3, 1.0, 0, 8, false, 0},
        {"loop 2 is reverse", SpriteRecord::kLoopFormatOffset, 2, 1.0, 0, 8, false, 2},
        {"loop 0x10001 compared whole", SpriteRecord::kLoopFormatOffset, 0x10001, 1.0, 0, 8, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> record = Builder().PatchWord(c.offset, c.word).Build();
        SpriteRecord::Header h;
        ASSERT_EQ(Decode(record, h), Verdict::kAccepted);
        // Compared exactly, which is why the table says 12 * 0.1: in doubles that is not the same
        // number as 1.2.
        EXPECT_EQ(h.xScale, c.xScale);
        EXPECT_EQ(h.frameRate, c.frameRate);
        EXPECT_EQ(h.width, c.width);
        EXPECT_EQ(h.tiling, c.tiling);
        EXPECT_EQ(h.loopFormat, c.loop);
    }
}

TEST_P(SpriteRecordOrderTest, RefusalsAndTheirReasons)
{
    struct Case
    {
        const char* what;
        // Shapes the record before it is built, whereas patch edits the finished bytes. Either may
        // be null, which makes an empty function that the loop skips.
        std::function<void(SpriteRecordBuilder&)> shape;
        std::function<void(std::vector<uint8_t>&)> patch;
        Verdict verdict;
    };
    // 13 * 5 = 65 is one frame over the limit. 256 * 256 = 65536 would be 0 in 16 bits, and 57825
    // * 57825 = 3343730625 is beyond a signed 32-bit integer, so the product needs a wider type. A
    // width of 9 asks for 9 * 8 * 4 = 288 pixel bytes where 256 exist. Trimming 256 bytes leaves
    // the bare header, one more leaves 159, and a negative trim adds bytes.
    const Case cases[] = {
        {"8 x 8 frames is the limit", [](SpriteRecordBuilder& b) { b.Size(64, 64).Grid(8, 8); }, nullptr, Verdict::kAccepted},
        {"13 x 5 frames is too many", [](SpriteRecordBuilder& b) { b.Size(65, 65).Grid(13, 5); }, nullptr, Verdict::kTooManyFrames},
        {"256 x 256 frames must not wrap to 0", [](SpriteRecordBuilder& b) { b.Grid(256, 256); }, nullptr, Verdict::kTooManyFrames},
        {"57825 x 57825 frames (a fuzzing find)", [](SpriteRecordBuilder& b) { b.Grid(57825, 57825); }, nullptr, Verdict::kTooManyFrames},
        {"16th byte not a blank", nullptr, [](std::vector<uint8_t>& r) { r[15] = 'X'; }, Verdict::kBadMagic},
        {"magic ended by a zero", nullptr, [](std::vector<uint8_t>& r) { r[15] = 0; }, Verdict::kBadMagic},
        {"0 frames across", [](SpriteRecordBuilder& b) { b.Grid(0, 1); }, nullptr, Verdict::kEmptyGrid},
        {"0 frames down", [](SpriteRecordBuilder& b) { b.Grid(1, 0); }, nullptr, Verdict::kEmptyGrid},
        {"0x10000 frames across reads as 0", [](SpriteRecordBuilder& b) { b.Grid(0x10000, 1); }, nullptr, Verdict::kEmptyGrid},
        {"pixel format 5", [](SpriteRecordBuilder& b) { b.PatchWord(SpriteRecord::kPixelFormatOffset, 5); }, nullptr, Verdict::kUnknownPixelFormat},
        {"one pixel byte short", [](SpriteRecordBuilder& b) { b.Trim(1); }, nullptr, Verdict::kPixelsMissing},
        {"extra bytes are fine", [](SpriteRecordBuilder& b) { b.Trim(-7); }, nullptr, Verdict::kAccepted},
        {"header only", [](SpriteRecordBuilder& b) { b.Trim(8 * 8 * 4); }, nullptr, Verdict::kPixelsMissing},
        {"159 bytes", [](SpriteRecordBuilder& b) { b.Trim(8 * 8 * 4 + 1); }, nullptr, Verdict::kTooShort},
        {"ABGR words on RGB pixels", [](SpriteRecordBuilder& b) { b.Format(SpriteRecord::kRGB).Layout(SpriteRecord::kLayoutABGR); }, nullptr, Verdict::kLayoutMismatch},
        {"ABGR words on RGBA pixels", [](SpriteRecordBuilder& b) { b.Layout(SpriteRecord::kLayoutABGR); }, nullptr, Verdict::kAccepted},
        {"width promises more than is there", [](SpriteRecordBuilder& b) { b.PatchWord(SpriteRecord::kWidthOffset, 9); }, nullptr, Verdict::kPixelsMissing},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SpriteRecordBuilder b = Builder();
        if (c.shape)
            c.shape(b);
        std::vector<uint8_t> record = b.Build();
        if (c.patch)
            c.patch(record);
        SpriteRecord::Header h;
        EXPECT_EQ(Decode(record, h), c.verdict);
    }
}

TEST_P(SpriteRecordOrderTest, AnimationFramesAreBroughtWithinTheGrid)
{
    std::vector<uint8_t> record = Builder().Size(8, 8).Grid(2, 2).Frames(9, 70).Build();
    SpriteRecord::Header h;
    ASSERT_EQ(Decode(record, h), Verdict::kAccepted);
    // A 2 x 2 grid ends at frame 3, so both 9 and 70 come down to it.
    EXPECT_EQ(h.firstFrame, 3);
    EXPECT_EQ(h.lastFrame, 3);
}

TEST_P(SpriteRecordOrderTest, ReadingInTheWrongOrderDoesNotPass)
{
    // A record read with the opposite verdict sees swapped sizes: it must be
    // refused rather than read past its pixels.
    std::vector<uint8_t> record = Builder().Build();
    SpriteRecord::Header h;
    // The particular reason is left open. A grid word of 1, for instance, turns into 0x01000000,
    // whose low 16 bits are 0.
    EXPECT_NE(SpriteRecord::Decode(record.data(), record.size(), !Swap(), h), Verdict::kAccepted);
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, SpriteRecordOrderTest,
                         ::testing::Values(ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // This becomes part of the test's name, where GoogleTest accepts only
                             // letters, digits and underscores.
                             return info.param == ResourceLayout::kBigEndian ? "BigEndian" : "LittleEndian";
                         });

TEST(SpriteRecordTest, NameStopsAtItsZeroAndAtThirtyFourCharacters)
{
    std::vector<uint8_t> record = SpriteRecordBuilder(ResourceLayout::HostByteOrder())
                                      .Size(1, 1).Fill({0, 0, 0, 0}).Build();
    // The length is given because the text has a zero inside it; the two letters behind that zero
    // must not show up in the decoded name.
    std::memcpy(record.data() + SpriteRecord::kNameOffset, "Ab\0cd", 5);
    SpriteRecord::Header h;
    ASSERT_EQ(SpriteRecord::Decode(record.data(), record.size(), false, h), Verdict::kAccepted);
    EXPECT_STREQ(h.name, "Ab");

    // Now the stored field has no zero at all, so the decoded name must supply its own terminator
    // after the 34th character.
    std::memset(record.data() + SpriteRecord::kNameOffset, 'n', SpriteRecord::kNameLength);
    ASSERT_EQ(SpriteRecord::Decode(record.data(), record.size(), false, h), Verdict::kAccepted);
    EXPECT_EQ(std::strlen(h.name), SpriteRecord::kNameLength);
}

TEST(SpriteRecordTest, WriterFillsTheFixedFields)
{
    SpriteRecord::Fields f;
    f.name = "Boss";
    f.resourceID = 20001;
    f.pixelFormat = SpriteRecord::kLuminanceAlpha;
    f.width = f.height = 2;
    f.xScale = 1.25;
    uint8_t header[SpriteRecord::kHeaderSize];
    SpriteRecord::WriteHeader(header, f, false, "2024/01/02 03:04:05 ");
    // The 16 bytes of magic, blank included, then six bytes of version text and the name with its
    // first padding blank: 16 + 6 + 5 = 27.
    EXPECT_EQ(std::memcmp(header, "ZQ-OpenGLSprite 2002a Boss ", 27), 0);
    EXPECT_EQ(std::memcmp(header + SpriteRecord::kIDTextOffset, "20001   ", 8), 0);
    // No layout was set in the fields, so the writer derives it from the pixel format.
    EXPECT_EQ(SpriteRecord::ReadWord(header, SpriteRecord::kLayoutCodeOffset, false), SpriteRecord::kLayoutLA);
    // The writer stores 1.25 in full; the cut to tenths happens only on reading.
    EXPECT_EQ(SpriteRecord::ReadWord(header, SpriteRecord::kXScaleOffset, false), (1u << 16) | 16384);
    EXPECT_EQ(SpriteRecord::ReadWord(header, SpriteRecord::kDataTagOffset, false), SpriteRecord::kDataTag);
}

} // namespace
