// Colour statistics, colour conversions and colour names of sprite sheets.
#include "SpriteImage.h"

#include "LogCapture.h"
#include "SpriteRecordBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr int kHost = ResourceLayout::HostByteOrder();

bool Load(SpriteImage& image, const std::vector<uint8_t>& record)
{
    return image.InitializeFromMemory(record.data(), static_cast<uint32_t>(record.size()));
}

TEST(SpriteColorTest, PureRedSheetHasOnePopularColour)
{
    SpriteImage image;
    // 64 x 64 frames in a 2 x 1 grid, both animated: every pixel is sampled.
    ASSERT_TRUE(Load(image, SpriteRecordBuilder(kHost).Format(SpriteRecord::kRGBA).Size(128, 64).Grid(2, 1)
                                .Frames(0, 1).Fill({255, 0, 0, 255}).Build()));
    ASSERT_EQ(image.popularColorCount, 1);
    EXPECT_EQ(image.popularColors[0].red, 191);
    EXPECT_EQ(image.popularColors[0].green, 95);
    EXPECT_EQ(image.popularColors[0].blue, 95);
    EXPECT_EQ(image.popularColors[0].count, 2 * 64 * 64);
    EXPECT_EQ(image.popularColors[0].share, 1000);
    EXPECT_EQ(image.popularColorTotal, 2 * 64 * 64);
    for (uint32_t value : {0u, 1u, 999u, 123456789u})
        EXPECT_EQ(image.GetRandomColor(value), &image.popularColors[0]);
}

TEST(SpriteColorTest, SamplingStepsAndAnimatedFramesOnly)
{
    struct Case
    {
        uint32_t width, height, across, first, last;
        int32_t samples;
    };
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
        ASSERT_TRUE(Load(image, SpriteRecordBuilder(kHost).Format(SpriteRecord::kRGB).Size(c.width, c.height)
                                    .Grid(c.across, 1).Frames(c.first, c.last).Fill({0, 0, 255}).Build()));
        EXPECT_EQ(image.popularColorTotal, c.samples);
    }
}

TEST(SpriteColorTest, RankingWeightsAndTransparency)
{
    // 3/4 opaque green, 1/8 opaque blue, 1/8 transparent red (not counted).
    SpriteImage image;
    ASSERT_TRUE(Load(image, SpriteRecordBuilder(kHost).Format(SpriteRecord::kRGBA).Size(8, 8)
                                .Pixels([](uint32_t x, uint32_t, uint8_t* p) {
                                    const uint8_t green[4] = {0, 255, 0, 255}, blue[4] = {0, 0, 255, 128},
                                                  red[4] = {255, 0, 0, 127};
                                    std::memcpy(p, x < 6 ? green : x == 6 ? blue : red, 4);
                                })
                                .Build()));
    ASSERT_EQ(image.popularColorCount, 2);
    EXPECT_EQ(image.popularColors[0].count, 48);
    EXPECT_EQ(image.popularColors[1].count, 8);
    EXPECT_EQ(image.popularColors[0].share, 857); // 48 * 1000 / 56
    EXPECT_EQ(image.popularColors[1].share, 1000);
    EXPECT_GT(image.popularColors[0].green, image.popularColors[0].red);
    EXPECT_GT(image.popularColors[1].blue, image.popularColors[1].green);
    EXPECT_EQ(image.popularColors[2].count, 0);
    EXPECT_EQ(image.GetRandomColor(856), &image.popularColors[0]);
    EXPECT_EQ(image.GetRandomColor(857), &image.popularColors[1]);
    EXPECT_EQ(image.GetRandomColor(1999), &image.popularColors[1]);
}

TEST(SpriteColorTest, EqualCountsRankTheLaterCellFirst)
{
    // Half red, half blue: blue's hue cell is scanned later and ranks first.
    SpriteImage image;
    ASSERT_TRUE(Load(image, SpriteRecordBuilder(kHost).Format(SpriteRecord::kRGB).Size(8, 8)
                                .Pixels([](uint32_t x, uint32_t, uint8_t* p) {
                                    p[0] = x < 4 ? 255 : 0;
                                    p[1] = 0;
                                    p[2] = x < 4 ? 0 : 255;
                                })
                                .Build()));
    ASSERT_EQ(image.popularColorCount, 2);
    EXPECT_GT(image.popularColors[0].blue, image.popularColors[0].red);
    EXPECT_EQ(image.popularColors[0].share, 500);
}

TEST(SpriteColorTest, SheetsWithoutCountedColours)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> record;
    };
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
        ASSERT_TRUE(Load(image, c.record));
        EXPECT_EQ(image.popularColorCount, 0);
        LogCapture log;
        EXPECT_EQ(image.GetRandomColor(5), &image.popularColors[0]);
        EXPECT_TRUE(log.Contains("ERROR: Function ended unsuccessfully."));
    }
    SpriteImage empty;
    LogCapture log;
    EXPECT_EQ(empty.GetRandomColor(5), &empty.popularColors[0]);
    EXPECT_TRUE(log.Contains("Trying to return a color for an uninitialized sprite."));
}

TEST(SpriteColorTest, HistogramCells)
{
    EXPECT_EQ(SpriteImage::HueCell(350.0), 0);
    EXPECT_EQ(SpriteImage::HueCell(14.9), 0);
    EXPECT_EQ(SpriteImage::HueCell(15.1), 1);
    EXPECT_EQ(SpriteImage::HueCell(0.0), 0);
    EXPECT_EQ(SpriteImage::HueCell(240.0), 8);
    EXPECT_EQ(SpriteImage::ValueCell(255), 3);
    EXPECT_EQ(SpriteImage::ValueCell(63), 0);
    EXPECT_EQ(SpriteImage::ValueCell(64), 1);
    EXPECT_EQ(SpriteImage::SaturationCell(255), 2);
    EXPECT_EQ(SpriteImage::SaturationCell(85), 0);
    EXPECT_EQ(SpriteImage::SaturationCell(86), 1);
    EXPECT_EQ(SpriteImage::SaturationCell(171), 2);
}

TEST(SpriteColorTest, ConversionsBetweenRGBAndHSV)
{
    struct Case
    {
        uint8_t r, g, b;
        double hue;
        uint8_t s, v;
    };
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
        double hue = -1;
        uint8_t s = 1, v = 1;
        SpriteImage::RGBtoHSV(c.r, c.g, c.b, &hue, &s, &v);
        EXPECT_NEAR(hue, c.hue, 1e-9);
        EXPECT_EQ(s, c.s);
        EXPECT_EQ(v, c.v);
    }
    uint8_t r = 0, g = 0, b = 0;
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
    SpriteImage::HSVtoRGB(33, 0, 77, &r, &g, &b);
    EXPECT_EQ(r, 77);
    EXPECT_EQ(b, 77);
    SpriteImage::HSVtoRGB(33, 0, 77, nullptr, &g, &b); // a missing output: nothing
}

TEST(SpriteColorTest, ColourNames)
{
    struct Case
    {
        double hue;
        uint8_t s, v;
        const char* name;
    };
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
        char text[20];
        std::memset(text, 'x', sizeof text);
        SpriteImage::HueDescription(c.hue, c.s, c.v, text);
        EXPECT_STREQ(text, c.name) << c.hue;
    }
    char text[20];
    SpriteImage::RGBDescription(0, 0, 255, text);
    EXPECT_STREQ(text, "bright blue");
}

TEST(SpriteColorTest, PixelColours)
{
    SpriteImage rgba;
    ASSERT_TRUE(Load(rgba, SpriteRecordBuilder(kHost).Format(SpriteRecord::kRGBA).Size(3, 2)
                               .Pixels([](uint32_t x, uint32_t y, uint8_t* p) {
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
    EXPECT_FALSE(rgba.GetPixelColor(3, 0, &r, &g, &b, &a));
    EXPECT_FALSE(rgba.GetPixelColor(0, 2, &r, &g, &b, &a));

    SpriteImage rgb;
    ASSERT_TRUE(Load(rgb, SpriteRecordBuilder(kHost).Format(SpriteRecord::kRGB).Size(2, 2).Fill({9, 8, 7}).Build()));
    ASSERT_TRUE(rgb.GetPixelColor(1, 1, &r, &g, &b, &a));
    EXPECT_EQ(r, 9);
    EXPECT_EQ(a, 255);

    SpriteImage alpha;
    ASSERT_TRUE(Load(alpha, SpriteRecordBuilder(kHost).Format(SpriteRecord::kAlpha).Size(2, 2).Fill({9}).Build()));
    r = 42;
    EXPECT_TRUE(alpha.GetPixelColor(1, 1, &r, &g, &b, &a));
    EXPECT_EQ(r, 42); // nothing written
}

} // namespace

namespace {

// The tabulated cells agree with the conversion and cell formulas for every
// colour on a coarse lattice plus all the extremes.
TEST(SpriteColorTest, TabulatedCellsMatchTheFormulas)
{
    const int values[] = {0, 1, 2, 3, 15, 16, 63, 64, 85, 86, 127, 128, 170, 171, 191, 192, 200, 223, 224, 254, 255};
    int checked = 0;
    for (int r : values)
        for (int g : values)
            for (int b = 0; b < 256; b += 5)
            {
                double hue = 0;
                uint8_t s = 0, v = 0;
                SpriteImage::RGBtoHSV(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), &hue, &s, &v);
                const int expected = SpriteImage::HueCell(hue) * 25 + SpriteImage::SaturationCell(s) * 5 + SpriteImage::ValueCell(v);
                ASSERT_EQ(SpriteImage::ColorCell(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)), expected)
                    << r << "," << g << "," << b;
                ++checked;
            }
    EXPECT_GT(checked, 20000);
}

} // namespace
