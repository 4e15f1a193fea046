// The screen reading the X-driven play test steers by: a picture read from
// its PPM bytes, the content shift between two pictures in the direction it
// moved, and the middle of a colour's pixels.
#include <gtest/gtest.h>

#include "ScreenReading.h"

namespace {

using screen_reading::Frame;

// A field of blobs of many greys, moved by (dx, dy).
Frame Field(int dx, int dy)
{
    Frame f;
    f.width = 320;
    f.height = 256;
    f.rgb.assign(static_cast<size_t>(f.width) * f.height * 3, 0);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
        {
            const int u = x - dx, v = y - dy;
            const int value = static_cast<int>(127 + 60 * std::sin(u * 0.07) + 60 * std::cos(v * 0.05 + u * 0.02));
            uint8_t* p = &f.rgb[(static_cast<size_t>(y) * f.width + x) * 3];
            p[0] = p[1] = p[2] = static_cast<uint8_t>(value);
        }
    return f;
}

TEST(ScreenReading, AShiftedPictureIsFoundShiftedThatWay)
{
    const struct
    {
        int dx, dy;
    } cases[] = {{0, 0}, {8, -12}, {-20, 4}, {16, 16}};
    const Frame before = Field(0, 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        int dx = 99, dy = 99;
        ASSERT_TRUE(screen_reading::ContentShift(before, Field(c.dx, c.dy), 32, 16, &dx, &dy));
        EXPECT_EQ(dx, c.dx);
        EXPECT_EQ(dy, c.dy);
    }
    Frame other = before;
    other.width = 100;
    int dx = 0, dy = 0;
    EXPECT_FALSE(screen_reading::ContentShift(before, other, 32, 16, &dx, &dy)) << "pictures of two sizes";
}

TEST(ScreenReading, PixmapsAreReadAndBadOnesRefused)
{
    std::string bytes = "P6\n# made by hand\n2 1\n255\n";
    bytes += std::string("\xff\x00\xff\x10\x20\x30", 6);
    Frame f;
    ASSERT_TRUE(screen_reading::ReadPortablePixmap(bytes, &f));
    EXPECT_EQ(f.width, 2);
    EXPECT_EQ(f.height, 1);
    EXPECT_EQ(f.Pixel(1, 0)[2], 0x30);
    double x = 0, y = 0;
    EXPECT_TRUE(screen_reading::Centroid(f, screen_reading::Magenta, 0, 1, 10.0, &x, &y));
    EXPECT_DOUBLE_EQ(x, 0.0);
    for (const std::string& bad : {std::string("P3\n2 1\n255\n"), bytes.substr(0, bytes.size() - 1),
                                   std::string("P6\n2 1\n65535\n") + std::string(12, '\0'), std::string("P6")})
        EXPECT_FALSE(screen_reading::ReadPortablePixmap(bad, &f)) << bad.size();
}

// A marker's pixels lie together; the same colour strewn over the screen is no marker.
TEST(ScreenReading, AColourCountsAsAMarkerOnlyWhereItLiesTogether)
{
    Frame f;
    f.width = f.height = 200;
    f.rgb.assign(200 * 200 * 3, 0);
    auto paint = [&](int x, int y) {
        uint8_t* p = &f.rgb[(static_cast<size_t>(y) * 200 + x) * 3];
        p[0] = 200, p[1] = 40, p[2] = 190;
    };
    for (int y = 100; y < 110; ++y)
        for (int x = 150; x < 170; ++x)
            paint(x, y);
    double x = 0, y = 0;
    ASSERT_TRUE(screen_reading::Centroid(f, screen_reading::Magenta, 20, 20, 40.0, &x, &y));
    EXPECT_NEAR(x, 159.0, 1.0);
    EXPECT_NEAR(y, 104.0, 1.0);
    EXPECT_FALSE(screen_reading::Centroid(f, screen_reading::Magenta, 20, 200, 40.0, &x, &y)) << "too few";
    for (int k = 0; k < 200; k += 2)
        paint(k, 30), paint(k, 190);
    EXPECT_FALSE(screen_reading::Centroid(f, screen_reading::Magenta, 20, 20, 40.0, &x, &y)) << "strewn";
}

} // namespace
