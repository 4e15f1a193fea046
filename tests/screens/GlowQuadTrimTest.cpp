// The part of a glow quad that can add to the frame: every texel that adds a
// level when blended as the renderer does (each 8-bit product rounded to the
// nearest level) lies inside the box, with the texels filtering reaches from
// it; what lies outside adds nothing. And the trimmed quad keeps the whole
// quad's mapping from the frame to the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "GlowQuadTrim.h"

namespace {

// A glow image as the line images are: white, premultiplied (colour equal to
// alpha), a bell across and a ramp at both ends along.
std::vector<uint8_t> LineGlow(int width, int height, double sigma)
{
    std::vector<uint8_t> texels(static_cast<size_t>(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const double across = std::exp(-std::pow(x + 0.5 - width / 2.0, 2) / (2 * sigma * sigma));
            const double along = std::min(1.0, std::min(y + 0.5, height - y - 0.5) / 12.0);
            const uint8_t level = static_cast<uint8_t>(std::lround(across * along * 255.0));
            for (int c = 0; c < 4; ++c)
                texels[static_cast<size_t>((y * width + x) * 4 + c)] = level;
        }
    return texels;
}

int Product(int a, int b)
{
    return (a * b + 127) / 255;
}

// What the blend adds to the brightest channel for a texel of this colour and alpha.
int Added(int texelColour, int texelAlpha, double colour, double alpha)
{
    const int colourLevel = static_cast<int>(std::lround(colour * 255.0));
    const int alphaLevel = static_cast<int>(std::lround(alpha * 255.0));
    return Product(Product(texelColour, colourLevel), Product(texelAlpha, alphaLevel));
}

TEST(GlowQuadTrim, EveryTexelThatAddsAndItsFilteredNeighboursLieInsideTheBox)
{
    constexpr int kWidth = 16, kHeight = 128;
    for (const double sigma : {2.2, 1.4})
    {
        const std::vector<uint8_t> texels = LineGlow(kWidth, kHeight, sigma);
        GlowQuadTrim trim;
        ASSERT_TRUE(trim.Measure(texels.data(), kWidth, kHeight, kWidth * 4));
        bool someTrimmed = false;
        for (const double colour : {0.04, 0.12, 0.24, 0.6, 1.0})
            for (const double alpha : {0.01, 0.1, 0.3, 0.5, 1.0})
            {
                SCOPED_TRACE(testing::Message() << "sigma " << sigma << " colour " << colour << " alpha " << alpha);
                double left = 0, right = 0, top = 0, bottom = 0;
                const bool any = trim.LiveBox(colour, alpha, &left, &right, &top, &bottom);
                int adding = 0;
                for (int y = 0; y < kHeight; ++y)
                    for (int x = 0; x < kWidth; ++x)
                    {
                        const uint8_t* texel = &texels[static_cast<size_t>((y * kWidth + x) * 4)];
                        if (Added(texel[0], texel[3], colour, alpha) == 0)
                            continue;
                        ++adding;
                        ASSERT_TRUE(any);
                        // Samples up to a texel from the centre take some of it.
                        EXPECT_LE(left * kWidth, x - 0.5);
                        EXPECT_GE(right * kWidth, x + 1.5);
                        EXPECT_LE(top * kHeight, y - 0.5);
                        EXPECT_GE(bottom * kHeight, y + 1.5);
                    }
                if (!any)
                {
                    EXPECT_EQ(adding, 0);
                }
                someTrimmed = someTrimmed || (any && (right - left) < 1.0);
            }
        EXPECT_TRUE(someTrimmed) << "a dim line keeps its whole quad";
    }
}

TEST(GlowQuadTrim, TransparentColumnsAndRowsAreLeftOutAndABlackLineIsNotDrawn)
{
    constexpr int kWidth = 16, kHeight = 16;
    std::vector<uint8_t> texels(kWidth * kHeight * 4, 0);
    // Opaque white texels in columns 6 to 9 and rows 4 to 11 only.
    for (int y = 4; y <= 11; ++y)
        for (int x = 6; x <= 9; ++x)
            for (int c = 0; c < 4; ++c)
                texels[static_cast<size_t>((y * kWidth + x) * 4 + c)] = 255;
    GlowQuadTrim trim;
    ASSERT_TRUE(trim.Measure(texels.data(), kWidth, kHeight, kWidth * 4));
    double left = 0, right = 0, top = 0, bottom = 0;
    ASSERT_TRUE(trim.LiveBox(1.0, 1.0, &left, &right, &top, &bottom));
    EXPECT_DOUBLE_EQ(left, 5.0 / kWidth);
    EXPECT_DOUBLE_EQ(right, 11.0 / kWidth);
    EXPECT_DOUBLE_EQ(top, 3.0 / kHeight);
    EXPECT_DOUBLE_EQ(bottom, 13.0 / kHeight);
    EXPECT_FALSE(trim.LiveBox(0.0, 1.0, &left, &right, &top, &bottom));
    EXPECT_FALSE(trim.LiveBox(1.0, 0.0, &left, &right, &top, &bottom));
}

// A texel that may add at an edge may reach the other edge through a
// texture that wraps: the whole of that axis is kept.
TEST(GlowQuadTrim, ATexelThatAddsAtAnEdgeKeepsTheWholeAxis)
{
    constexpr int kWidth = 8, kHeight = 8;
    std::vector<uint8_t> texels(kWidth * kHeight * 4, 0);
    for (int y = 3; y <= 4; ++y)
        for (int c = 0; c < 4; ++c)
            texels[static_cast<size_t>((y * kWidth + 0) * 4 + c)] = 255;
    GlowQuadTrim trim;
    ASSERT_TRUE(trim.Measure(texels.data(), kWidth, kHeight, kWidth * 4));
    double left = 0, right = 0, top = 0, bottom = 0;
    ASSERT_TRUE(trim.LiveBox(1.0, 1.0, &left, &right, &top, &bottom));
    EXPECT_EQ(left, 0.0);
    EXPECT_EQ(right, 1.0);
    EXPECT_DOUBLE_EQ(top, 2.0 / kHeight);
    EXPECT_DOUBLE_EQ(bottom, 6.0 / kHeight);
}

TEST(GlowQuadTrim, AnImageNotMeasuredOrTooLargeIsDrawnWhole)
{
    GlowQuadTrim trim;
    double left = 1, right = 0, top = 1, bottom = 0;
    EXPECT_TRUE(trim.LiveBox(0.0, 0.0, &left, &right, &top, &bottom));
    EXPECT_EQ(left, 0.0);
    EXPECT_EQ(right, 1.0);
    EXPECT_EQ(top, 0.0);
    EXPECT_EQ(bottom, 1.0);
    const int side = GlowQuadTrim::kMaxTexels + 1;
    std::vector<uint8_t> texels(static_cast<size_t>(side) * 4 * 2, 0);
    EXPECT_FALSE(trim.Measure(texels.data(), side, 2, side * 4));
    EXPECT_FALSE(trim.Measured());
    EXPECT_FALSE(trim.Measure(texels.data(), 4, 2, 8)) << "a stride shorter than a row";
    EXPECT_TRUE(trim.LiveBox(0.0, 0.0, &left, &right, &top, &bottom));
}

// A turned quad: the whole box gives its corners back exactly, and a part of
// it puts each point of the frame where the whole quad put it.
TEST(GlowQuadTrim, TheTrimmedQuadKeepsTheWholeQuadsMapping)
{
    // Top left, bottom left, bottom right, top right of a frame mapped with
    // a turn, and its texture box (0.25 to 0.75 across, 1 to 0 down).
    const double angle = 0.3;
    const double c = std::cos(angle), s = std::sin(angle);
    const double cornerX[4] = {-8, -8, 8, 8}, cornerY[4] = {64, -64, -64, 64};
    const double u[4] = {0.25, 0.25, 0.75, 0.75}, v[4] = {1, 0, 0, 1};
    float positions[8], coordinates[8];
    for (int i = 0; i < 4; ++i)
    {
        positions[2 * i] = static_cast<float>(300 + c * cornerX[i] - s * cornerY[i]);
        positions[2 * i + 1] = static_cast<float>(200 + s * cornerX[i] + c * cornerY[i]);
        coordinates[2 * i] = static_cast<float>(u[i]);
        coordinates[2 * i + 1] = static_cast<float>(v[i]);
    }
    float trimmedPositions[8], trimmedCoordinates[8];
    TrimQuadCorners(positions, coordinates, 0.0, 1.0, 0.0, 1.0, trimmedPositions, trimmedCoordinates);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(trimmedPositions[i], positions[i]);
        EXPECT_EQ(trimmedCoordinates[i], coordinates[i]);
    }
    const double left = 0.25, right = 0.625, top = 0.125, bottom = 0.5;
    TrimQuadCorners(positions, coordinates, left, right, top, bottom, trimmedPositions, trimmedCoordinates);
    const double across[4] = {left, left, right, right}, down[4] = {top, bottom, bottom, top};
    for (int i = 0; i < 4; ++i)
    {
        // The frame point (across, down) in the frame's own units, turned and moved.
        const double fx = -8 + 16 * across[i], fy = 64 - 128 * down[i];
        EXPECT_NEAR(trimmedPositions[2 * i], 300 + c * fx - s * fy, 1e-4) << i;
        EXPECT_NEAR(trimmedPositions[2 * i + 1], 200 + s * fx + c * fy, 1e-4) << i;
        EXPECT_NEAR(trimmedCoordinates[2 * i], 0.25 + 0.5 * across[i], 1e-6) << i;
        EXPECT_NEAR(trimmedCoordinates[2 * i + 1], 1.0 - down[i], 1e-6) << i;
    }
}

// A quad square to the screen stays square to it exactly, as a renderer that
// fills such quads as rectangles needs, whichever way the frame is turned.
TEST(GlowQuadTrim, AQuadSquareToTheScreenStaysSquare)
{
    // The frame upright, and turned a quarter (its left edge along the screen's top).
    const float upright[8] = {100.3f, 612.7f, 100.3f, 87.1f, 116.3f, 87.1f, 116.3f, 612.7f};
    const float turned[8] = {87.1f, 100.3f, 612.7f, 100.3f, 612.7f, 116.3f, 87.1f, 116.3f};
    const float coordinates[8] = {0, 1, 0, 0, 1, 0, 1, 1};
    for (const float* positions : {upright, turned})
    {
        float trimmed[8], trimmedCoordinates[8];
        TrimQuadCorners(positions, coordinates, 0.1875, 0.8125, 0.0703125, 0.9609375, trimmed, trimmedCoordinates);
        const int sharedAxis = positions == upright ? 0 : 1;
        // Corners along the frame's edges share the coordinate those edges share.
        EXPECT_EQ(trimmed[0 + sharedAxis], trimmed[2 + sharedAxis]);
        EXPECT_EQ(trimmed[4 + sharedAxis], trimmed[6 + sharedAxis]);
        EXPECT_EQ(trimmed[1 - sharedAxis], trimmed[6 + 1 - sharedAxis]);
        EXPECT_EQ(trimmed[2 + 1 - sharedAxis], trimmed[4 + 1 - sharedAxis]);
        EXPECT_LT(trimmed[0 + sharedAxis], trimmed[4 + sharedAxis]);
    }
}

} // namespace
