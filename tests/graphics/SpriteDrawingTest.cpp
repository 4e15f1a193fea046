// Sprite draws in a real context, read back from the framebuffer: the 26
// colour modes, plain blending by pixel format, frame choice, turning,
// stretching and clipping.
#include "GLDrawingFixture.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

namespace {

// Draws and pixel reads share this centre. A 16 x 16 quad drawn here at scale 1 reaches 8 pixels
// each way, so offsets of 4 or 6 fall inside it and 12 falls outside.
constexpr int kCentre = GLDrawingFixture::kSize / 2;

enum Background { kBackground, kBlack };
// The half texel has alpha 128 of 255, about 0.502. The clear texel is all zeros, because a
// premultiplied colour without coverage has no colour left.
enum Texel { kOpaqueTexel, kHalfTexel, kClearTexel };

struct ModeCase
{
    // Goes to Draw through a cast and also indexes the covered array, so it must stay within 0 to
    // 25.
    int mode;
    double intensity;
    Background background;
    Texel texel;
    // Red, green and blue as bytes. For mode 10 at 0.5 over the background, red is half of 204
    // plus half of 51, which is 127.5 and is listed as 128.
    int expected[3];
    // Rows that leave this out get white, which tints nothing. The last two rows set it: in mode
    // 25 at 0.5 the green texel 102 is scaled by 0.5 twice, and 25.5 added to 102 gives 128.
    double imageColor[3] = {1.0, 1.0, 1.0};
};

// Premultiplied texels, and the expected framebuffer colour after one draw
// over the background (0.2, 0.4, 0.6) or black.
const ModeCase kModeCases[] = {
    {0, 0.50, kBackground, kOpaqueTexel, {204, 102, 51}},
    {1, 0.50, kBackground, kOpaqueTexel, {26, 51, 76}},
    {2, 0.50, kBackground, kOpaqueTexel, {102, 51, 26}},
    {3, 0.50, kBackground, kOpaqueTexel, {255, 153, 77}},
    {4, 0.50, kBackground, kOpaqueTexel, {255, 51, 26}},
    {5, 0.50, kBackground, kOpaqueTexel, {102, 153, 26}},
    {6, 0.50, kBackground, kOpaqueTexel, {102, 51, 77}},
    {7, 0.50, kBackground, kOpaqueTexel, {255, 153, 26}},
    {8, 0.50, kBackground, kOpaqueTexel, {102, 153, 77}},
    {9, 0.50, kBackground, kOpaqueTexel, {255, 51, 77}},
    {10, 0.50, kBackground, kOpaqueTexel, {128, 102, 102}},
    {11, 0.50, kBackground, kOpaqueTexel, {204, 51, 26}},
    {12, 0.50, kBackground, kOpaqueTexel, {102, 102, 26}},
    {13, 0.50, kBackground, kOpaqueTexel, {102, 51, 51}},
    {14, 0.50, kBackground, kOpaqueTexel, {204, 102, 26}},
    {15, 0.50, kBackground, kOpaqueTexel, {102, 102, 51}},
    {16, 0.50, kBackground, kOpaqueTexel, {204, 51, 51}},
    {17, 0.50, kBackground, kOpaqueTexel, {230, 102, 102}},
    {18, 0.50, kBackground, kOpaqueTexel, {128, 153, 102}},
    {19, 0.50, kBackground, kOpaqueTexel, {128, 102, 128}},
    {20, 0.50, kBackground, kOpaqueTexel, {230, 153, 102}},
    {21, 0.50, kBackground, kOpaqueTexel, {128, 153, 128}},
    {22, 0.50, kBackground, kOpaqueTexel, {230, 102, 128}},
    {23, 0.50, kBackground, kOpaqueTexel, {153, 153, 178}},
    {24, 0.50, kBackground, kOpaqueTexel, {128, 102, 102}},
    {25, 0.50, kBackground, kOpaqueTexel, {153, 153, 178}},
    // Partly covering texels: coverage and intensity meet.
    {0, 0.25, kBackground, kHalfTexel, {125, 101, 102}},
    {1, 0.25, kBackground, kHalfTexel, {45, 89, 134}},
    {10, 0.25, kBackground, kHalfTexel, {107, 101, 115}},
    {17, 0.25, kBackground, kHalfTexel, {132, 101, 115}},
    {23, 0.25, kBackground, kHalfTexel, {64, 108, 156}},
    {24, 0.25, kBackground, kHalfTexel, {107, 101, 115}},
    {25, 0.25, kBackground, kHalfTexel, {64, 108, 156}},
    // A shadow changes nothing under transparent pixels.
    {1, 0.50, kBackground, kClearTexel, {51, 102, 153}},
    // Flash red: intensity 1 shows the red part alone, 0 adds the whole frame.
    {4, 1.00, kBackground, kOpaqueTexel, {204, 0, 0}},
    {4, 0.00, kBlack, kOpaqueTexel, {255, 102, 51}},
    {3, 0.00, kBlack, kHalfTexel, {200, 100, 52}},
    // Fully faded and zero glow leave the background.
    {10, 1.00, kBackground, kOpaqueTexel, {51, 102, 153}},
    {23, 0.00, kBackground, kOpaqueTexel, {51, 102, 153}},
    {24, 1.00, kBackground, kOpaqueTexel, {51, 102, 153}},
    // The image's own colour tints the colour modes.
    {24, 0.25, kBackground, kOpaqueTexel, {166, 51, 38}, {1.0, 0.5, 0.0}},
    {25, 0.50, kBackground, kOpaqueTexel, {153, 128, 153}, {1.0, 0.5, 0.0}},
};

std::vector<uint8_t> TexelBytes(Texel texel)
{
    switch (texel)
    {
    case kOpaqueTexel: return {204, 102, 51, 255};
    // With a plain premultiplied draw over red 51 this gives 100 + 51 x (1 - 128/255), about 125,
    // the red of the mode 0 row for partly covering texels.
    case kHalfTexel: return {100, 50, 26, 128};
    default: return {0, 0, 0, 0};
    }
}

class SpriteDrawingTest : public GLDrawingFixture
{
protected:
    // Every pixel of the sheet is the same, so the colour read at the centre depends on blending
    // alone and not on texture coordinates, filtering or rotation. The texel must have as many
    // bytes as the format has channels: four for kRGBA, one for kLuminance.
    static std::unique_ptr<SpriteImage> Solid(uint32_t format, std::vector<uint8_t> texel, uint32_t size = 16)
    {
        return LoadSheet(HostSheet().Format(format).Size(size, size).Fill(std::move(texel)));
    }
};

// Runs each table row as one load, one clear and one draw, then reads one pixel inside the quad
// and one outside. A row passes only if the mode gives the right colour and leaves the rest of the
// framebuffer alone.
TEST_F(SpriteDrawingTest, EveryColourModeGivesItsTabulatedPixel)
{
    // Records which modes had a row, so that a mode dropped from the table fails the test instead
    // of going unnoticed.
    bool covered[26] = {};
    for (const ModeCase& c : kModeCases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " intensity " << c.intensity);
        std::unique_ptr<SpriteImage> image = Solid(SpriteRecord::kRGBA, TexelBytes(c.texel));
        ASSERT_TRUE(image);
        // The tint belongs to the image, not to the draw call, so it has to be in place before
        // Draw.
        image->colorRed = c.imageColor[0];
        image->colorGreen = c.imageColor[1];
        image->colorBlue = c.imageColor[2];
        if (c.background == kBackground)
            ClearTo(51, 102, 153);
        else
            ClearTo(0, 0, 0);
        // Angle 0 and scale 1 keep the quad at 16 x 16, which leaves mode and intensity as the
        // only things that change the centre pixel.
        image->Draw(kCentre, kCentre, 0.0, 1.0, static_cast<PlayFieldTransform>(c.mode), c.intensity);
        EXPECT_TRUE(SameColor(ReadPixel(kCentre, kCentre), c.expected[0], c.expected[1], c.expected[2]));
        // Outside the 16 x 16 quad the background is untouched.
        const int untouched = c.background == kBackground ? 51 : 0;
        EXPECT_TRUE(SameColor(ReadPixel(2, 2), untouched, c.background == kBackground ? 102 : 0,
                              c.background == kBackground ? 153 : 0));
        covered[c.mode] = true;
    }
    for (int mode = 0; mode < 26; ++mode)
        EXPECT_TRUE(covered[mode]) << "mode " << mode << " has no case";
}

// The other two mode-taking draws must reach the same colours as Draw. The expected values are
// those of the table rows for modes 1 and 4 at 0.5.
TEST_F(SpriteDrawingTest, ScaledAndStretchedFormsUseTheModeToo)
{
    std::unique_ptr<SpriteImage> image = Solid(SpriteRecord::kRGBA, {204, 102, 51, 255});
    ASSERT_TRUE(image);
    ClearTo(51, 102, 153);
    image->DrawScaled(kCentre, kCentre, 0.0, 1.0, 1.0, PlayFieldShadow, 0.5);
    EXPECT_TRUE(SameColor(ReadPixel(kCentre, kCentre), 26, 51, 76));
    ClearTo(51, 102, 153);
    // The spin of 0.3 and axis of 0.2 turn the quad about its centre, and the sheet is one colour,
    // so the centre pixel still shows the mode alone.
    image->DrawScaledRotated(kCentre, kCentre, 0.3, 0.2, 1.0, 1.0, PlayFieldFlashRed, 0.5);
    EXPECT_TRUE(SameColor(ReadPixel(kCentre, kCentre), 255, 51, 26));
}

// 26 is one past the last mode. The draw still happens, but with the texture and blend state that
// the draw before it left in the context.
TEST_F(SpriteDrawingTest, ModeAboveTheTableKeepsThePreviousState)
{
    std::unique_ptr<SpriteImage> image = Solid(SpriteRecord::kRGBA, {204, 102, 51, 255});
    ASSERT_TRUE(image);
    ClearTo(51, 102, 153);
    // Sets the state that the second draw inherits. It is drawn away from the centre, and the
    // clear after it removes its pixels, so the centre shows only the second draw.
    image->Draw(10, 10, 0.0, 1.0, PlayFieldShadow, 0.5);
    ClearTo(51, 102, 153);
    // The intensity differs from the 0.5 before it on purpose. A shadow at 0.9 would leave about 5
    // of the red 51, not the 26 expected below.
    image->Draw(kCentre, kCentre, 0.0, 1.0, static_cast<PlayFieldTransform>(26), 0.9);
    // Still the shadow at 0.5 of the draw before.
    EXPECT_TRUE(SameColor(ReadPixel(kCentre, kCentre), 26, 51, 76));
}

TEST_F(SpriteDrawingTest, PlainDrawBlendsByPixelFormat)
{
    // A luminance sheet brightens the background through a plain draw and
    // covers it with its grey through PlayFieldNormal.
    std::unique_ptr<SpriteImage> grey = Solid(SpriteRecord::kLuminance, {100});
    ASSERT_TRUE(grey);
    ClearTo(51, 102, 153);
    // The form without a mode takes its blending from the pixel format. Grey 100 is added to each
    // channel: 51 + 100 = 151, 102 + 100 = 202, 153 + 100 = 253.
    grey->Draw(kCentre, kCentre, 0.0);
    EXPECT_TRUE(SameColor(ReadPixel(kCentre, kCentre), 151, 202, 253));
    ClearTo(51, 102, 153);
    grey->Draw(kCentre, kCentre, 0.0, 1.0, PlayFieldNormal, 0.0);
    EXPECT_TRUE(SameColor(ReadPixel(kCentre, kCentre), 100, 100, 100));

    // Other formats blend premultiplied.
    std::unique_ptr<SpriteImage> half = Solid(SpriteRecord::kRGBA, {100, 50, 26, 128});
    ASSERT_TRUE(half);
    ClearTo(51, 102, 153);
    half->Draw(kCentre, kCentre, 0.0);
    EXPECT_TRUE(SameColor(ReadPixel(kCentre, kCentre), 125, 101, 102));

    // The draws leave blending on.
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

// A 2 x 2 grid of 8 x 8 frames in four colours.
std::unique_ptr<SpriteImage> FourFrames()
{
    return GLDrawingFixture::LoadSheet(
        GLDrawingFixture::HostSheet().Format(SpriteRecord::kRGB).Size(16, 16).Grid(2, 2).Frames(0, 3).Pixels(
            [](uint32_t x, uint32_t y, uint8_t* p) {
                // Integer division finds the cell: pixel (9, 3) gives 0 x 2 + 1 = frame 1, and (3,
                // 9) gives 1 x 2 + 0 = frame 2. Frames count along a row first, then down.
                const int frame = (y / 8) * 2 + (x / 8);
                static const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
                p[0] = colours[frame][0];
                p[1] = colours[frame][1];
                p[2] = colours[frame][2];
            }));
}

TEST_F(SpriteDrawingTest, FramesOutOfRangeDrawFrameZero)
{
    std::unique_ptr<SpriteImage> image = FourFrames();
    ASSERT_TRUE(image);
    struct
    {
        // The sheet holds frames 0 to 3, so 4 is the first number out of range and must show the
        // red of frame 0.
        unsigned short frame;
        int red, green, blue;
    } cases[] = {{0, 255, 0, 0}, {1, 0, 255, 0}, {2, 0, 0, 255}, {3, 255, 255, 0}, {4, 255, 0, 0}, {10, 255, 0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.frame);
        // Frames 4 and 10 both expect red. Without a clear between them, a draw that painted
        // nothing would still pass.
        ClearTo(0, 0, 0);
        // The third argument is the frame here, and the angle follows it. Scale 2 makes the 8 x 8
        // frame 16 pixels wide, which puts the centre well away from the neighbouring frames in
        // the sheet.
        image->Draw(kCentre, kCentre, c.frame, 0.0, 2.0);
        EXPECT_TRUE(SameColor(ReadPixel(kCentre, kCentre), c.red, c.green, c.blue));
    }
}

// A one-frame sheet, 16 x 16: its stored first rows (top) red, the rest blue.
std::unique_ptr<SpriteImage> TopMarked(uint32_t width = 16, uint32_t height = 16)
{
    return GLDrawingFixture::LoadSheet(GLDrawingFixture::HostSheet().Format(SpriteRecord::kRGB).Size(width, height).Pixels(
        [](uint32_t, uint32_t y, uint8_t* p) {
            // Only red and blue are written. The tests expect green to be 0 everywhere.
            p[0] = y < 4 ? 255 : 0;
            p[2] = y < 4 ? 0 : 255;
        }));
}

// The four red rows are a quarter of the 16-pixel height, so they cover offsets 4 to 8 from the
// centre. Reading at 6 hits the middle of that band.
TEST_F(SpriteDrawingTest, FramesStandUprightAndTurnClockwise)
{
    std::unique_ptr<SpriteImage> image = TopMarked();
    ASSERT_TRUE(image);
    image->Draw(kCentre, kCentre, 0.0);
    EXPECT_TRUE(SameColor(ReadPixel(kCentre, kCentre + 6), 255, 0, 0)); // top edge up
    EXPECT_TRUE(SameColor(ReadPixel(kCentre, kCentre - 6), 0, 0, 255));

    ClearTo(0, 0, 0);
    image->Draw(kCentre, kCentre, std::numbers::pi / 2);
    EXPECT_TRUE(SameColor(ReadPixel(kCentre + 6, kCentre), 255, 0, 0)); // top edge faces +x
    EXPECT_TRUE(SameColor(ReadPixel(kCentre - 6, kCentre), 0, 0, 255));
}

TEST_F(SpriteDrawingTest, StretchedQuadMatchesTheTurnedQuad)
{
    std::unique_ptr<SpriteImage> image = TopMarked();
    ASSERT_TRUE(image);
    std::vector<uint8_t> expected(GLDrawingFixture::kSize * GLDrawingFixture::kSize * 4);
    std::vector<uint8_t> actual(expected.size());
    // Rows of four-byte pixels already meet the default pack alignment of four, so glReadPixels
    // adds no padding and the buffers need exactly kSize x kSize x 4 bytes.
    auto grab = [](std::vector<uint8_t>& into) {
        glFinish();
        glReadPixels(0, 0, GLDrawingFixture::kSize, GLDrawingFixture::kSize, GL_RGBA, GL_UNSIGNED_BYTE, into.data());
    };
    struct
    {
        // The angle is what DrawScaled needs to draw the same quad. An equal stretch in both
        // directions has no axis of its own, so 0.4 + 0.3 becomes a single turn of 0.7.
        double spin, axis, xs, ys, angle;
    } cases[] = {
        {0.0, 0.7, 2.0, 1.0, 0.7},  // spin 0: the turned quad at the axis angle
        {0.4, 0.3, 1.5, 1.5, 0.7},  // equal scales: the turned quad at spin + axis
    };
    for (const auto& c : cases)
    {
        ClearTo(0, 0, 0);
        image->DrawScaled(kCentre, kCentre, c.angle, c.xs, c.ys);
        grab(expected);
        ClearTo(0, 0, 0);
        image->DrawScaledRotated(kCentre, kCentre, c.spin, c.axis, c.xs, c.ys);
        grab(actual);
        // Counts bytes, not pixels. A limit of fewer than 16 allows at most three pixels that
        // differ in all four channels.
        size_t differing = 0;
        for (size_t i = 0; i < actual.size(); ++i)
            differing += std::abs(actual[i] - expected[i]) > 8;
        // Rasterising the same quad through other matrices may move an edge pixel.
        EXPECT_LT(differing, 16u) << "spin " << c.spin;
    }
    // A stretch acts along the axes of the axis angle: 2 x 1 at a quarter turn
    // is tall and narrow on the screen.
    ClearTo(0, 0, 0);
    // The long side is 32 pixels and reaches 16 up from the centre, while the short side reaches 8
    // across. Offset 12 is therefore inside the quad vertically and outside it horizontally.
    image->DrawScaledRotated(kCentre, kCentre, 0.0, std::numbers::pi / 2, 2.0, 1.0);
    EXPECT_FALSE(SameColor(ReadPixel(kCentre, kCentre + 12), 0, 0, 0));
    EXPECT_TRUE(SameColor(ReadPixel(kCentre + 12, kCentre), 0, 0, 0));
}

TEST_F(SpriteDrawingTest, ClippedDrawStaysInsideTheRectangleAndEndsTheScissor)
{
    std::unique_ptr<SpriteImage> image = Solid(SpriteRecord::kRGBA, {255, 255, 255, 255}, 32);
    ASSERT_TRUE(image);
    // The last four arguments are the clip rectangle: it starts at the centre column and is 16
    // wide. The quad covers 16 pixels each side of the centre, so only its right half may appear.
    image->Draw(kCentre, kCentre, 0.0, kCentre, 0, 16, 64);
    EXPECT_TRUE(SameColor(ReadPixel(kCentre + 4, kCentre), 255, 255, 255));
    // This pixel lies inside the quad but left of the rectangle, so only the clipping can keep it
    // black.
    EXPECT_TRUE(SameColor(ReadPixel(kCentre - 4, kCentre), 0, 0, 0));
    EXPECT_TRUE(SameColor(ReadPixel(kCentre + 20, kCentre), 0, 0, 0));
    // A scissor left on would also cut later draws and clears, since glClear obeys it.
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

// RenderImage sets no colour, blending or texture mode of its own, so the caller must set them
// first. The test picks values that would show if they were replaced.
TEST_F(SpriteDrawingTest, RenderImageDrawsWithTheCallersState)
{
    std::unique_ptr<SpriteImage> image = Solid(SpriteRecord::kRGBA, {204, 102, 51, 255});
    ASSERT_TRUE(image);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_ONE, GL_ZERO);
    // Modulation multiplies texel and colour: red becomes 204 x 0.5 = 102, while green and blue
    // keep 102 and 51.
    glColor4d(0.5, 1.0, 1.0, 1.0);
    image->RenderImage(kCentre, kCentre, 0, 0.0, 1.0, 1.0);
    EXPECT_TRUE(SameColor(ReadPixel(kCentre, kCentre), 102, 102, 51));
    GLint matrixDepth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &matrixDepth);
    // A modelview stack starts at depth 1, so this shows that each matrix pushed during the draw
    // was popped again.
    EXPECT_EQ(matrixDepth, 1);
}

} // namespace
