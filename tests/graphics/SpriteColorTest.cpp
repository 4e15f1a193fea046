// Colour statistics, colour conversions and colour names of sprite sheets.
#include "SpriteImage.h"

#include "LogCapture.h"
#include "MFile.h"
#include "SavedGlobals.h"
#include "SpriteRecordBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int kHost = ResourceLayout::HostByteOrder();

// Many callers pass a temporary record that is destroyed at the end of the statement and query the
// image afterwards, so the image must not depend on this buffer once the call returns.
bool Load(SpriteImage& image, const std::vector<uint8_t>& record)
{
    return image.InitializeFromMemory(record.data(), static_cast<uint32_t>(record.size()));
}

// The sheets are built in the host's order and read as a host-order
// container's records, whatever container a test before opened last.
class SpriteColorTest : public ::testing::Test
{
protected:
    SavedGlobals saved;
    // Runs before each test body, so no test depends on the order left by another.
    void SetUp() override { saved.Set(MFile::currentEndianness, MFile::hostEndianness); }
};

TEST_F(SpriteColorTest, PureRedSheetHasOnePopularColour)
{
    SpriteImage image;
    // 64 x 64 frames in a 2 x 1 grid, both animated: every pixel is sampled.
    ASSERT_TRUE(Load(image, SpriteRecordBuilder(kHost).Format(SpriteRecord::kRGBA).Size(128, 64).Grid(2, 1)
                                .Frames(0, 1).Fill({255, 0, 0, 255}).Build()));
    ASSERT_EQ(image.PopularColorCount(), 1);
    // The colour reported is that of the histogram cell, not of the pixels. Pure red falls in hue
    // cell 0, saturation cell 2 and value cell 3, which stand for hue 0, saturation 127 and value
    // 191, and these convert to 191, 95, 95.
    EXPECT_EQ(image.PopularColors()[0].red, 191);
    EXPECT_EQ(image.PopularColors()[0].green, 95);
    EXPECT_EQ(image.PopularColors()[0].blue, 95);
    EXPECT_EQ(image.PopularColors()[0].count, 2 * 64 * 64);
    // Shares are in thousandths of the counted samples, and here one colour has them all.
    EXPECT_EQ(image.PopularColors()[0].share, 1000);
    EXPECT_EQ(image.PopularColorTotal(), 2 * 64 * 64);
    // With a share of 1000 the single colour covers the whole range, so every value picks it,
    // including those far above 1000.
    for (uint32_t value : {0u, 1u, 999u, 123456789u})
        EXPECT_EQ(image.GetRandomColor(value), &image.PopularColors()[0]);
}

// The statistics are worked out when first asked for, from the pixels of the
// load they belong to: a reload answers for the new pixels, a sheet released
// before anyone asked answers with none.
TEST_F(SpriteColorTest, StatisticsAreThoseOfTheLoadAskedAbout)
{
    const auto sheet = [](std::vector<uint8_t> colour) {
        return SpriteRecordBuilder(kHost).Format(SpriteRecord::kRGBA).Size(64, 64).Grid(1, 1).Frames(0, 0)
            .Fill(colour).Build();
    };
    SpriteImage asked;
    ASSERT_TRUE(Load(asked, sheet({255, 0, 0, 255})));
    ASSERT_EQ(asked.PopularColorCount(), 1);
    // A copy of the figures, used as the yardstick for the other images below.
    const SpriteSheet::PopularColor red = asked.PopularColors()[0];
    const auto same = [&red](const SpriteSheet::PopularColor& colour) {
        return colour.red == red.red && colour.green == red.green && colour.blue == red.blue &&
               colour.count == red.count && colour.share == red.share;
    };

    // The blue sheet is replaced before anyone asks for its colours, so figures still pending for
    // it must not turn up in the answer.
    SpriteImage reloaded;
    ASSERT_TRUE(Load(reloaded, sheet({0, 0, 255, 255})));
    ASSERT_TRUE(Load(reloaded, sheet({255, 0, 0, 255})));
    ASSERT_EQ(reloaded.PopularColorCount(), 1);
    EXPECT_EQ(reloaded.PopularColorTotal(), asked.PopularColorTotal());
    EXPECT_TRUE(same(reloaded.PopularColors()[0]));
    // Worked out again at once: the same figures.
    reloaded.ComputePopularColors();
    EXPECT_TRUE(same(reloaded.PopularColors()[0]));

    SpriteImage released;
    ASSERT_TRUE(Load(released, sheet({255, 0, 0, 255})));
    released.DeleteSpriteResource();
    EXPECT_EQ(released.PopularColorCount(), 0);
    EXPECT_EQ(released.PopularColorTotal(), 0);
    // The list can still be read after the release; its first entry simply has a zero count.
    EXPECT_EQ(released.PopularColors()[0].count, 0);
}

TEST_F(SpriteColorTest, SamplingStepsAndAnimatedFramesOnly)
{
    struct Case
    {
        uint32_t width, height, across, first, last;
        int32_t samples;
    };
    // Width and height choose their steps separately. The first sheet is sampled every 8th column
    // but every row, which gives 512 / 8 = 64 columns by 64 rows.
    const Case cases[] = {
        {512, 64, 1, 0, 0, 64 * 64},        // every 8th column of a 512-wide frame
        {256, 256, 1, 0, 0, 64 * 64},       // above 128: every 4th
        {128, 128, 1, 0, 0, 64 * 64},       // above 64: every 2nd
        {64, 64, 1, 0, 0, 64 * 64},         // every column
        {64, 16, 4, 1, 2, 2 * 16 * 16},     // frames 1 and 2 of 4
        {64, 16, 4, 3, 1, 0},               // first after last: nothing counted
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " frames " << c.first << ".." << c.last);
        SpriteImage image;
        // One opaque colour fills the sheet. The total covers only the colours in the ranking, so
        // with a single colour it equals the number of samples taken.
        ASSERT_TRUE(Load(image, SpriteRecordBuilder(kHost).Format(SpriteRecord::kRGB).Size(c.width, c.height)
                                    .Grid(c.across, 1).Frames(c.first, c.last).Fill({0, 0, 255}).Build()));
        EXPECT_EQ(image.PopularColorTotal(), c.samples);
    }
}

TEST_F(SpriteColorTest, RankingWeightsAndTransparency)
{
    // 3/4 opaque green, 1/8 opaque blue, 1/8 transparent red (not counted).
    SpriteImage image;
    ASSERT_TRUE(Load(image, SpriteRecordBuilder(kHost).Format(SpriteRecord::kRGBA).Size(8, 8)
                                .Pixels([](uint32_t x, uint32_t, uint8_t* p) {
                                    // The alpha values sit on both sides of the limit: 128 still
                                    // counts as opaque and 127 does not.
                                    const uint8_t green[4] = {0, 255, 0, 255}, blue[4] = {0, 0, 255, 128},
                                                  red[4] = {255, 0, 0, 127};
                                    // Columns 0 to 5 are green, 6 is blue and 7 is red, so over 8
                                    // rows there are 48 green, 8 blue and 8 skipped samples.
                                    std::memcpy(p, x < 6 ? green : x == 6 ? blue : red, 4);
                                })
                                .Build()));
    ASSERT_EQ(image.PopularColorCount(), 2);
    EXPECT_EQ(image.PopularColors()[0].count, 48);
    EXPECT_EQ(image.PopularColors()[1].count, 8);
    EXPECT_EQ(image.PopularColors()[0].share, 857); // 48 * 1000 / 56
    // Shares add up along the ranking: (48 + 8) * 1000 / 56 = 1000, so the last colour ends at the
    // full range.
    EXPECT_EQ(image.PopularColors()[1].share, 1000);
    // Only the order of the channels is checked, since the reported colours stand for whole cells.
    EXPECT_GT(image.PopularColors()[0].green, image.PopularColors()[0].red);
    EXPECT_GT(image.PopularColors()[1].blue, image.PopularColors()[1].green);
    EXPECT_EQ(image.PopularColors()[2].count, 0);
    // A colour owns the values below its share and above the one before it: 856 still picks green,
    // while 857 already picks blue.
    EXPECT_EQ(image.GetRandomColor(856), &image.PopularColors()[0]);
    EXPECT_EQ(image.GetRandomColor(857), &image.PopularColors()[1]);
    EXPECT_EQ(image.GetRandomColor(1999), &image.PopularColors()[1]);
}

TEST_F(SpriteColorTest, EqualCountsRankTheLaterCellFirst)
{
    // Half red, half blue: blue's hue cell is scanned later and ranks first.
    SpriteImage image;
    ASSERT_TRUE(Load(image, SpriteRecordBuilder(kHost).Format(SpriteRecord::kRGB).Size(8, 8)
                                .Pixels([](uint32_t x, uint32_t, uint8_t* p) {
                                    // Four columns of each colour give 32 samples apiece, an exact
                                    // tie between hue cell 0 for red and hue cell 8 for blue.
                                    p[0] = x < 4 ? 255 : 0;
                                    p[1] = 0;
                                    p[2] = x < 4 ? 0 : 255;
                                })
                                .Build()));
    ASSERT_EQ(image.PopularColorCount(), 2);
    EXPECT_GT(image.PopularColors()[0].blue, image.PopularColors()[0].red);
    // The first of two equal colours covers 32 * 1000 / 64 = 500.
    EXPECT_EQ(image.PopularColors()[0].share, 500);
}

TEST_F(SpriteColorTest, SheetsWithoutCountedColours)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> record;
    };
    // The first sheet has colour but no opaque pixel; the other three have formats without
    // separate red, green and blue.
    const Case cases[] = {
        {"fully transparent", SpriteRecordBuilder(kHost).Format(SpriteRecord::kRGBA).Size(8, 8).Fill({255, 0, 0, 0}).Build()},
        {"luminance", SpriteRecordBuilder(kHost).Format(SpriteRecord::kLuminance).Size(8, 8).Fill({200}).Build()},
        {"alpha", SpriteRecordBuilder(kHost).Format(SpriteRecord::kAlpha).Size(8, 8).Fill({200}).Build()},
        {"luminance with alpha", SpriteRecordBuilder(kHost).Format(SpriteRecord::kLuminanceAlpha).Size(8, 8).Fill({200, 255}).Build()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SpriteImage image;
        // Having no colours to count is not a reason to refuse a sheet.
        ASSERT_TRUE(Load(image, c.record));
        EXPECT_EQ(image.PopularColorCount(), 0);
        LogCapture log;
        // With nothing to choose from, the first entry is returned rather than null, and the
        // failure goes to the log. The capture is new for each case, so an earlier message cannot
        // satisfy the check.
        EXPECT_EQ(image.GetRandomColor(5), &image.PopularColors()[0]);
        EXPECT_TRUE(log.Contains("ERROR: Function ended unsuccessfully."));
    }
    // Nothing was ever loaded, which gives the same pointer but a different message.
    SpriteImage empty;
    LogCapture log;
    EXPECT_EQ(empty.GetRandomColor(5), &empty.PopularColors()[0]);
    EXPECT_TRUE(log.Contains("Trying to return a color for an uninitialized sprite."));
}

TEST_F(SpriteColorTest, HistogramCells)
{
    // Hue cells are 30 degrees wide and centred on multiples of 30, so cell 0 reaches across the
    // turn: 350 and 14.9 share it, and 15.1 begins cell 1. Blue at 240 is the centre of cell 8.
    EXPECT_EQ(SpriteImage::HueCell(350.0), 0);
    EXPECT_EQ(SpriteImage::HueCell(14.9), 0);
    EXPECT_EQ(SpriteImage::HueCell(15.1), 1);
    EXPECT_EQ(SpriteImage::HueCell(0.0), 0);
    EXPECT_EQ(SpriteImage::HueCell(240.0), 8);
    // Value cells are 64 steps wide, giving 0 to 3.
    EXPECT_EQ(SpriteImage::ValueCell(255), 3);
    EXPECT_EQ(SpriteImage::ValueCell(63), 0);
    EXPECT_EQ(SpriteImage::ValueCell(64), 1);
    // Saturation has three cells that split 256 into thirds, so the borders fall between 85 and 86
    // and between 170 and 171.
    EXPECT_EQ(SpriteImage::SaturationCell(255), 2);
    EXPECT_EQ(SpriteImage::SaturationCell(85), 0);
    EXPECT_EQ(SpriteImage::SaturationCell(86), 1);
    EXPECT_EQ(SpriteImage::SaturationCell(171), 2);
}

TEST_F(SpriteColorTest, ConversionsBetweenRGBAndHSV)
{
    struct Case
    {
        uint8_t r, g, b;
        double hue;
        uint8_t s, v;
    };
    // For 200, 100, 50 the value is the largest channel, 200. The spread of 150 gives saturation
    // 150 / 200 * 255 = 191 after truncation, and hue 60 * (100 - 50) / 150 = 20.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0},
        {0, 0, 255, 240, 255, 255},
        {255, 0, 0, 0, 255, 255},
        {0, 255, 0, 120, 255, 255},
        {255, 0, 128, 360 - 128.0 / 255 * 60, 255, 255}, // negative hue wraps once
        {100, 100, 100, 0, 0, 100},
        {200, 100, 50, 20, 191, 200},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.r) << "," << int(c.g) << "," << int(c.b));
        // The starting values differ from every expected result, so an output that was not written
        // shows up, even for black.
        double hue = -1;
        uint8_t s = 1, v = 1;
        SpriteImage::RGBtoHSV(c.r, c.g, c.b, &hue, &s, &v);
        EXPECT_NEAR(hue, c.hue, 1e-9);
        EXPECT_EQ(s, c.s);
        EXPECT_EQ(v, c.v);
    }
    uint8_t r = 0, g = 0, b = 0;
    // These are the figures that stand for the cell of pure red, so the result matches the popular
    // colour of an all-red sheet.
    SpriteImage::HSVtoRGB(0, 127, 191, &r, &g, &b);
    EXPECT_EQ(r, 191);
    EXPECT_EQ(g, 95);
    EXPECT_EQ(b, 95);
    SpriteImage::HSVtoRGB(120 + 720, 255, 255, &r, &g, &b); // brought into one turn
    EXPECT_EQ(g, 255);
    EXPECT_EQ(r, 0);
    SpriteImage::HSVtoRGB(-120, 255, 255, &r, &g, &b); // 240: blue
    EXPECT_EQ(b, 255);
    EXPECT_EQ(r, 0);
    // Without saturation the hue has no effect and the channels take the value itself.
    SpriteImage::HSVtoRGB(33, 0, 77, &r, &g, &b);
    EXPECT_EQ(r, 77);
    EXPECT_EQ(b, 77);
    SpriteImage::HSVtoRGB(33, 0, 77, nullptr, &g, &b); // a missing output: nothing
}

TEST_F(SpriteColorTest, ColourNames)
{
    struct Case
    {
        double hue;
        uint8_t s, v;
        const char* name;
    };
    // At the low saturations of 0 to 15 the name is a gray whatever the hue. Otherwise hue picks
    // the colour word, with a border at 15 between red and orange, and value picks the prefix. A
    // hue of 400 is beyond one turn and has no name.
    const Case cases[] = {
        {200, 200, 100, "dark turquoise"},
        {200, 200, 10, "very dark turquoise"},
        {0, 10, 230, "light gray"},
        {0, 15, 10, "very dark gray"},
        {0, 0, 100, "dark gray"},
        {0, 0, 200, "medium gray"},
        {400, 100, 200, "unknown"},
        {350, 100, 250, "bright red"},
        {14.9, 100, 200, "medium red"},
        {15, 100, 200, "medium orange"},
        {60, 100, 200, "medium yellow"},
        {90, 100, 200, "medium lime"},
        {120, 100, 200, "medium green"},
        {150, 100, 200, "medium aqua"},
        {180, 100, 200, "medium cyan"},
        {240, 100, 200, "medium blue"},
        {270, 100, 200, "medium indigo"},
        {300, 100, 200, "medium magenta"},
        {330, 100, 200, "medium purple"},
    };
    for (const Case& c : cases)
    {
        // The longest name, "very dark turquoise", has 19 characters and fills this buffer exactly
        // with its terminator. A longer name would need larger buffers in the callers.
        char text[20];
        // Filled with a visible character so that a name written without its terminator cannot
        // compare equal.
        std::memset(text, 'x', sizeof text);
        SpriteImage::HueDescription(c.hue, c.s, c.v, text);
        EXPECT_STREQ(text, c.name) << c.hue;
    }
    char text[20];
    // Goes through the conversion first: pure blue has hue 240 and full saturation and value,
    // hence "bright blue".
    SpriteImage::RGBDescription(0, 0, 255, text);
    EXPECT_STREQ(text, "bright blue");
}

TEST_F(SpriteColorTest, PixelColours)
{
    SpriteImage rgba;
    ASSERT_TRUE(Load(rgba, SpriteRecordBuilder(kHost).Format(SpriteRecord::kRGBA).Size(3, 2)
                               .Pixels([](uint32_t x, uint32_t y, uint8_t* p) {
                                   // Each pixel stores its own coordinates, so a mix-up of rows
                                   // and columns would show in the result.
                                   p[0] = static_cast<uint8_t>(x);
                                   p[1] = static_cast<uint8_t>(y);
                                   p[2] = 7;
                                   p[3] = 128;
                               })
                               .Build()));
    uint8_t r = 0, g = 0, b = 0, a = 0;
    ASSERT_TRUE(rgba.GetPixelColor(2, 1, &r, &g, &b, &a));
    EXPECT_EQ(r, 2);
    EXPECT_EQ(g, 1);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(a, 128);
    // Coordinates count from 0, so x 3 is already outside a width of 3, as y 2 is outside a height
    // of 2.
    EXPECT_FALSE(rgba.GetPixelColor(3, 0, &r, &g, &b, &a));
    EXPECT_FALSE(rgba.GetPixelColor(0, 2, &r, &g, &b, &a));

    SpriteImage rgb;
    ASSERT_TRUE(Load(rgb, SpriteRecordBuilder(kHost).Format(SpriteRecord::kRGB).Size(2, 2).Fill({9, 8, 7}).Build()));
    ASSERT_TRUE(rgb.GetPixelColor(1, 1, &r, &g, &b, &a));
    EXPECT_EQ(r, 9);
    // A sheet without an alpha channel reports its pixels as opaque.
    EXPECT_EQ(a, 255);

    SpriteImage alpha;
    ASSERT_TRUE(Load(alpha, SpriteRecordBuilder(kHost).Format(SpriteRecord::kAlpha).Size(2, 2).Fill({9}).Build()));
    // A marker value. For an alpha-only sheet the call succeeds but leaves the outputs alone, so
    // callers must not read success as proof that a colour was written.
    r = 42;
    EXPECT_TRUE(alpha.GetPixelColor(1, 1, &r, &g, &b, &a));
    EXPECT_EQ(r, 42); // nothing written
}

} // namespace

namespace {

// The integer cells agree with the conversion and cell formulas for every colour.
TEST_F(SpriteColorTest, CellsMatchTheFormulasForEveryColour)
{
    // Goes through all 256 * 256 * 256 = 16,777,216 colours, since rounding could make the integer
    // version differ at a single cell border.
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g)
            for (int b = 0; b < 256; ++b)
            {
                double hue = 0;
                uint8_t s = 0, v = 0;
                SpriteImage::RGBtoHSV(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), &hue, &s, &v);
                // A cell index packs hue, saturation and value in steps of 25, 5 and 1. Pure blue
                // gives 8 * 25 + 2 * 5 + 3 = 213.
                const int expected = SpriteImage::HueCell(hue) * 25 + SpriteImage::SaturationCell(s) * 5 + SpriteImage::ValueCell(v);
                const int cell = SpriteImage::ColorCell(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
                // A plain comparison keeps the loop cheap, and FAIL leaves the test at the first
                // mismatch instead of reporting millions.
                if (cell != expected)
                    FAIL() << r << "," << g << "," << b << ": " << cell << " instead of " << expected;
            }
}

// The colour statistics as the rules state them, one sample at a time through
// RGBtoHSV and the cell formulas, for comparison with the loader's fast path.
struct ReferenceStatistics
{
    SpriteImage::PopularColor colors[SpriteImage::kPopularColorCount];
    // total adds up only the colours that made the ranking, and count is how many entries are
    // filled.
    int32_t total = 0, count = 0;
};

ReferenceStatistics ReferenceColours(const SpriteImage& image, bool reversed)
{
    ReferenceStatistics result;
    const uint32_t bpp = image.glFormat == 0x1908 /* GL_RGBA */ ? 4 : 3;
    // Sampling step by frame size: 257 gives 8, 256 gives 4, 128 gives 2 and 64 gives 1, so one
    // axis of a frame up to 512 long yields at most 64 samples.
    auto step = [](uint32_t size) -> uint32_t { return size > 256 ? 8 : size > 128 ? 4 : size > 64 ? 2 : 1; };
    int32_t histogram[SpriteImage::kHistogramSize] = {};
    for (uint32_t frame = 0; frame < image.frameCount; ++frame)
    {
        // Frames outside the animation range are skipped. When the first lies after the last,
        // every frame fails one of the two conditions and the histogram stays empty.
        if (frame < image.firstFrame || frame > image.lastFrame)
            continue;
        // Frames are numbered along the rows: with 3 across, frame 4 is in column 1 of row 1.
        const uint32_t column = frame % image.framesAcross, row = frame / image.framesAcross;
        for (uint32_t y = 0; y < image.frameHeight; y += step(image.frameHeight))
            for (uint32_t x = 0; x < image.frameWidth; x += step(image.frameWidth))
            {
                // The row stride is the width of the sheet, not the frame widths added up, because
                // a sheet can have spare columns to the right of its last frame. The size_t casts
                // carry the sum in the wider type.
                const uint8_t* p = image.pixels + ((size_t(row) * image.frameHeight + y) * image.width +
                                                   size_t(column) * image.frameWidth + x) * bpp;
                uint8_t red = p[0], green = p[1], blue = p[2];
                if (bpp == 4)
                {
                    // In reversed pixels the bytes lie as alpha, blue, green, red, so the colour
                    // is read backwards and alpha comes from the first byte.
                    if (reversed)
                    {
                        red = p[3];
                        green = p[2];
                        blue = p[1];
                    }
                    if ((reversed ? p[0] : p[3]) < 128)
                        continue;
                }
                double hue = 0;
                uint8_t s = 0, v = 0;
                SpriteImage::RGBtoHSV(red, green, blue, &hue, &s, &v);
                // Brings a hue of a full turn back to the start before its cell is looked up.
                if (hue >= 360)
                    hue -= 360;
                ++histogram[SpriteImage::HueCell(hue) * 25 + SpriteImage::SaturationCell(s) * 5 + SpriteImage::ValueCell(v)];
            }
    }
    // The ranking is kept in descending order by insertion: each histogram cell is placed among
    // the best so far and the weakest drops off the end.
    int cells[SpriteImage::kPopularColorCount] = {};
    int32_t counts[SpriteImage::kPopularColorCount] = {};
    int insertions = 0;
    for (int cell = 0; cell < SpriteImage::kHistogramSize; ++cell)
    {
        // A cell must beat the last kept count outright. Since the counts start at 0, empty cells
        // never enter the list.
        if (histogram[cell] <= counts[SpriteImage::kPopularColorCount - 1])
            continue;
        int at = 0;
        // Stops at the first count that is not larger, so a cell with an equal count goes in front
        // of the earlier one. The check above guarantees a smaller last count, which ends the
        // search inside the array.
        while (counts[at] > histogram[cell])
            ++at;
        // Works from the end towards the insertion point so that no entry is overwritten before it
        // has been moved.
        for (int i = SpriteImage::kPopularColorCount - 1; i > at; --i)
        {
            counts[i] = counts[i - 1];
            cells[i] = cells[i - 1];
        }
        counts[at] = histogram[cell];
        cells[at] = cell;
        ++insertions;
    }
    // Later cells can push out earlier ones, so there may be more insertions than places. The
    // smaller number is how many entries are filled.
    result.count = std::min(insertions, SpriteImage::kPopularColorCount);
    for (int i = 0; i < SpriteImage::kPopularColorCount; ++i)
    {
        result.colors[i].count = counts[i];
        if (i < result.count)
        {
            // Unpacks the index into the colour that stands for the cell. For 213, 213 / 25 is hue
            // cell 8, 42 % 5 is saturation cell 2 and 213 % 5 is value cell 3, giving a hue just
            // under 240, saturation 127 and value 191.
            SpriteImage::HSVtoRGB(cells[i] / 25 * 29.99999999988, static_cast<uint8_t>((cells[i] / 5) % 5 * 255 * 0.25),
                                  static_cast<uint8_t>(cells[i] % 5 * 255 * 0.25), &result.colors[i].red,
                                  &result.colors[i].green, &result.colors[i].blue);
            result.total += counts[i];
        }
    }
    // Wide enough for the multiplication by 1000, which would overflow 32 bits above 2,147,483
    // samples.
    int64_t running = 0;
    for (int i = 0; i < result.count; ++i)
    {
        running += result.colors[i].count;
        // The share is the running sum, so the last entry reaches 1000. With no colours the loop
        // does not run and there is no division by a zero total.
        result.colors[i].share = static_cast<int32_t>(running * 1000 / result.total);
    }
    return result;
}

// Sheets of many colours, sizes, grids and animation ranges, in both byte
// orders and both channel orders of RGBA: the loader's statistics equal the
// reference in every entry.
TEST_F(SpriteColorTest, StatisticsEqualTheReferenceOnATableOfSheets)
{
    struct Sheet
    {
        uint32_t format, width, height, across, down, first, last;
        bool packed; // "ABGR" packed words
    };
    const Sheet sheets[] = {
        {SpriteRecord::kRGBA, 64, 64, 1, 1, 0, 0, false},
        {SpriteRecord::kRGBA, 256, 256, 2, 2, 0, 3, false},
        {SpriteRecord::kRGBA, 256, 256, 2, 2, 0, 3, true},
        {SpriteRecord::kRGBA, 130, 65, 1, 1, 0, 0, false},   // steps 2 and 2, odd frame sizes
        {SpriteRecord::kRGBA, 514, 40, 2, 1, 1, 1, true},    // 257-wide frames: every 8th column
        {SpriteRecord::kRGBA, 600, 300, 3, 2, 2, 4, false},  // 200 x 150 frames, frames 2 to 4
        {SpriteRecord::kRGBA, 100, 30, 3, 1, 0, 2, false},   // sheet wider than its frames
        {SpriteRecord::kRGB, 96, 96, 2, 3, 0, 5, false},
        {SpriteRecord::kRGB, 1030, 20, 1, 1, 0, 0, false},   // more samples in a row than one run
        {SpriteRecord::kRGB, 129, 257, 1, 1, 0, 0, false},
        {SpriteRecord::kRGB, 64, 64, 2, 2, 3, 1, false},     // first after last: nothing counted
    };
    for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
        for (const Sheet& sheet : sheets)
            for (uint32_t seed : {1u, 77u})
            {
                SCOPED_TRACE(testing::Message() << "order " << order << " format " << sheet.format << " " << sheet.width
                                                << "x" << sheet.height << " packed " << sheet.packed << " seed " << seed);
                SpriteRecordBuilder builder(order);
                builder.Format(sheet.format).Size(sheet.width, sheet.height).Grid(sheet.across, sheet.down)
                    .Frames(sheet.first, sheet.last)
                    .Pixels([&](uint32_t x, uint32_t y, uint8_t* p) {
                        // Runs of one colour, greys, saturated and dark colours, some transparent.
                        uint32_t h = (x / 3 + 1) * 2654435761u ^ (y + seed) * 40503u;
                        // Folds high bits into the low ones, since the first channel is taken from
                        // the lowest byte.
                        h ^= h >> 13;
                        const int channels = sheet.format == SpriteRecord::kRGBA ? 4 : 3;
                        // One byte of the hash per channel. For RGBA the fourth is alpha, so
                        // transparency varies along with the colour.
                        for (int c = 0; c < channels; ++c)
                            p[c] = static_cast<uint8_t>(h >> (8 * c));
                        // Equal channels make a grey, which has no saturation and so exercises the
                        // cells that random colours rarely reach.
                        if (h % 5 == 0)
                            p[1] = p[2] = p[0];
                    });
                if (sheet.packed)
                    builder.Layout(SpriteRecord::kLayoutABGR);
                const std::vector<uint8_t> record = builder.Build();
                // Reading a foreign-order record relies on the container's verdict.
                const int32_t savedOrder = MFile::currentEndianness;
                MFile::currentEndianness = order == ResourceLayout::kBigEndian ? MFile::kBigEndian : MFile::kLittleEndian;
                SpriteImage image;
                const bool loaded = Load(image, record);
                // Put back before the assertion, which would otherwise leave the test with the
                // foreign order still set.
                MFile::currentEndianness = savedOrder;
                ASSERT_TRUE(loaded);
                // The reference reads the pixels as the image holds them, so it has to be told
                // whether their channels are still reversed.
                const ReferenceStatistics expected = ReferenceColours(image, image.HasForeignPackedPixels());
                EXPECT_EQ(image.PopularColorCount(), expected.count);
                EXPECT_EQ(image.PopularColorTotal(), expected.total);
                // Entries past the count are compared as well, so the unused end of the list must
                // match too.
                for (int i = 0; i < SpriteImage::kPopularColorCount; ++i)
                {
                    SCOPED_TRACE(i);
                    EXPECT_EQ(image.PopularColors()[i].red, expected.colors[i].red);
                    EXPECT_EQ(image.PopularColors()[i].green, expected.colors[i].green);
                    EXPECT_EQ(image.PopularColors()[i].blue, expected.colors[i].blue);
                    EXPECT_EQ(image.PopularColors()[i].count, expected.colors[i].count);
                    EXPECT_EQ(image.PopularColors()[i].share, expected.colors[i].share);
                }
                // Guards against both sides agreeing on nothing: a sheet with a valid frame range
                // must have counted some samples.
                if (sheet.first <= sheet.last)
                {
                    EXPECT_GT(expected.total, 0);
                }
            }
}

} // namespace
