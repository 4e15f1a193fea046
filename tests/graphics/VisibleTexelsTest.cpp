// The visible part of a sheet and the scissor strips that confine a draw to
// it: the box and its bands found from the pixels by format, and draws
// through the strips giving every pixel of the frame exactly as the same
// draws without them.
#include "GLDrawingFixture.h"

#include <GL/gl.h>

#include <vector>

#include "VisibleTexels.h"

namespace {

constexpr int kSize = GLDrawingFixture::kSize;

struct BoxCase
{
    const char* name;
    uint32_t format;
    // One texel that is not all zero at (x, y), and another at (x2, y2), in a 16 x 12 sheet.
    uint32_t x, y, x2, y2;
    std::vector<uint8_t> shown;
    TexelBox expected;
};

TEST(VisibleTexelBox, HoldsExactlyTheTexelsThatAreNotAllZero)
{
    const BoxCase cases[] = {
        {"colour with alpha", SpriteRecord::kRGBA, 3, 2, 9, 7, {10, 20, 30, 40}, {3, 2, 10, 8}},
        {"colour without alpha still counts", SpriteRecord::kRGBA, 0, 11, 0, 11, {5, 0, 0, 0}, {0, 11, 1, 12}},
        {"alpha alone", SpriteRecord::kAlpha, 15, 0, 4, 5, {1}, {4, 0, 16, 6}},
        {"luminance and alpha", SpriteRecord::kLuminanceAlpha, 6, 6, 6, 6, {0, 1}, {6, 6, 7, 7}},
        // Without an alpha channel every texel is opaque.
        {"colour only", SpriteRecord::kRGB, 3, 2, 3, 2, {9, 9, 9}, {0, 0, 16, 12}},
        {"luminance only", SpriteRecord::kLuminance, 3, 2, 3, 2, {9}, {0, 0, 16, 12}},
    };
    for (const BoxCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> shown = c.shown;
        const uint32_t x = c.x, y = c.y, x2 = c.x2, y2 = c.y2;
        SpriteSheet sheet;
        const std::vector<uint8_t> record =
            SpriteRecordBuilder(ResourceLayout::HostByteOrder())
                .Format(c.format)
                .Size(16, 12)
                .Pixels([&](uint32_t px, uint32_t py, uint8_t* pixel) {
                    const bool on = (px == x && py == y) || (px == x2 && py == y2);
                    for (size_t k = 0; k < shown.size(); ++k)
                        pixel[k] = on ? shown[k] : 0;
                })
                .Build();
        ASSERT_TRUE(sheet.InitializeFromMemory(record.data(), static_cast<uint32_t>(record.size())));
        EXPECT_EQ(VisibleTexelBox(sheet), c.expected);
    }
}

TEST(VisibleTexelBox, IsEmptyForASheetOfZeroTexels)
{
    SpriteSheet sheet;
    const std::vector<uint8_t> record = SpriteRecordBuilder(ResourceLayout::HostByteOrder())
                                            .Format(SpriteRecord::kRGBA)
                                            .Size(8, 8)
                                            .Fill({0, 0, 0, 0})
                                            .Build();
    ASSERT_TRUE(sheet.InitializeFromMemory(record.data(), static_cast<uint32_t>(record.size())));
    EXPECT_TRUE(VisibleTexelBox(sheet).Empty());
}

// A sheet 16 texels wide whose rows `first` to `last` show a diamond's
// rows: row r shows columns r to 15 - r.
std::vector<uint8_t> Diamond(uint32_t height, uint32_t first, uint32_t last)
{
    return SpriteRecordBuilder(ResourceLayout::HostByteOrder())
        .Format(SpriteRecord::kRGBA)
        .Size(16, height)
        .Pixels([=](uint32_t x, uint32_t y, uint8_t* pixel) {
            const bool on = y >= first && y <= last && x >= y && x < 16 - y;
            for (int k = 0; k < 4; ++k)
                pixel[k] = on ? 200 : 0;
        })
        .Build();
}

TEST(VisibleTexelBands, NarrowEachBandOfRowsToTheColumnsItsRowsShow)
{
    SpriteSheet sheet;
    std::vector<uint8_t> record = Diamond(8, 0, 7);
    ASSERT_TRUE(sheet.InitializeFromMemory(record.data(), static_cast<uint32_t>(record.size())));
    // Eight rows in eight bands: a band a row, each as narrow as its row.
    TexelBands expected;
    for (uint32_t r = 0; r < 8; ++r)
        expected.bands[r] = {r, r, 16 - r, r + 1};
    EXPECT_EQ(VisibleTexelBands(sheet), expected);

    // Rows 2 to 5 of twelve show: four rows over eight bands, every other
    // band empty, and no band reaches a clear row.
    SpriteSheet part;
    record = Diamond(12, 2, 5);
    ASSERT_TRUE(part.InitializeFromMemory(record.data(), static_cast<uint32_t>(record.size())));
    const TexelBands bands = VisibleTexelBands(part);
    expected = TexelBands{};
    expected.bands[1] = {2, 2, 14, 3};
    expected.bands[3] = {3, 3, 13, 4};
    expected.bands[5] = {4, 4, 12, 5};
    expected.bands[7] = {5, 5, 11, 6};
    EXPECT_EQ(bands, expected);
}

TEST(VisibleTexelBands, AreTheWholeSheetWithoutAnAlphaChannel)
{
    SpriteSheet sheet;
    const std::vector<uint8_t> record =
        SpriteRecordBuilder(ResourceLayout::HostByteOrder()).Format(SpriteRecord::kRGB).Size(6, 16).Fill({0, 0, 0}).Build();
    ASSERT_TRUE(sheet.InitializeFromMemory(record.data(), static_cast<uint32_t>(record.size())));
    const TexelBands bands = VisibleTexelBands(sheet);
    for (uint32_t b = 0; b < 8; ++b)
        EXPECT_EQ(bands.bands[b], (TexelBox{0, 2 * b, 6, 2 * b + 2}));
}

// A soft premultiplied blob (radius 7) at (cx, cy) of a texel grid.
void Blob(int cx, int cy, int x, int y, uint8_t* pixel)
{
    const int dx = x - cx, dy = y - cy;
    const int d2 = dx * dx + dy * dy;
    const int alpha = d2 < 49 ? 255 - d2 * 5 : 0;
    pixel[0] = static_cast<uint8_t>(alpha * 3 / 4);
    pixel[1] = static_cast<uint8_t>(alpha / 2);
    pixel[2] = static_cast<uint8_t>(alpha);
    pixel[3] = static_cast<uint8_t>(alpha);
}

// A soft blob in the middle of a wide clear 32 x 32 frame, as clouds are: a
// 2 x 1 sheet of frames, the second blob off centre.
std::unique_ptr<SpriteImage> SoftBlobs()
{
    return GLDrawingFixture::LoadSheet(GLDrawingFixture::HostSheet()
                                           .Format(SpriteRecord::kRGBA)
                                           .Size(64, 32)
                                           .Grid(2, 1)
                                           .Frames(0, 1)
                                           .Pixels([](uint32_t x, uint32_t y, uint8_t* pixel) {
                                               if (x < 32)
                                                   Blob(16, 15, static_cast<int>(x), static_cast<int>(y), pixel);
                                               else
                                                   Blob(42, 20, static_cast<int>(x), static_cast<int>(y), pixel);
                                           }));
}

// One frame of 32 x 32 with the blob off its centre.
std::unique_ptr<SpriteImage> SoftBlob()
{
    return GLDrawingFixture::LoadSheet(GLDrawingFixture::HostSheet()
                                           .Format(SpriteRecord::kRGBA)
                                           .Size(32, 32)
                                           .Pixels([](uint32_t x, uint32_t y, uint8_t* pixel) {
                                               Blob(12, 19, static_cast<int>(x), static_cast<int>(y), pixel);
                                           }));
}

// A background every pixel of which differs from its neighbours.
void PatternedBackground()
{
    std::vector<uint8_t> pattern(static_cast<size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            uint8_t* p = &pattern[(static_cast<size_t>(y) * kSize + x) * 4];
            p[0] = static_cast<uint8_t>(x * 4);
            p[1] = static_cast<uint8_t>(y * 4);
            p[2] = static_cast<uint8_t>((x * 7 + y * 13) & 255);
            p[3] = 255;
        }
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glRasterPos2i(0, 0);
    glDrawPixels(kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pattern.data());
    glEnable(GL_TEXTURE_2D);
}

std::vector<uint8_t> Frame()
{
    glFinish();
    std::vector<uint8_t> pixels(static_cast<size_t>(kSize) * kSize * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

struct DrawCase
{
    const char* name;
    double x, y;
    unsigned short frame;
    double angle, xScale, yScale;
    // A zoom about the middle of the window, as the play field's.
    double zoom;
    // A scissor box already set (x, y, width, height), or none.
    bool scissored;
    int scissor[4];
};

class VisibleTexelStripsTest : public GLDrawingFixture
{
};

TEST_F(VisibleTexelStripsTest, DrawEveryPixelAsTheDrawWithoutThem)
{
    std::unique_ptr<SpriteImage> sheets[2] = {SoftBlobs(), SoftBlob()};
    ASSERT_TRUE(sheets[0]);
    ASSERT_TRUE(sheets[1]);
    const DrawCase cases[] = {
        {"plain", 32, 32, 0, 0.0, 1.0, 1.0, 1.0, false, {}},
        {"enlarged off centre", 27.3, 35.8, 0, 0.0, 1.7, 1.7, 1.0, false, {}},
        {"turned and stretched", 30.5, 29.25, 0, 0.61, 1.9, 1.3, 1.0, false, {}},
        {"second frame turned back", 33, 31, 1, -2.2, 1.5, 1.5, 1.0, false, {}},
        {"under a zoom", 38.6, 22.1, 0, 1.1, 1.2, 1.2, 0.73, false, {}},
        {"half off the window", 2.5, 60.5, 0, 0.3, 2.0, 2.0, 1.0, false, {}},
        {"inside a scissor box", 30, 30, 0, 0.4, 1.8, 1.8, 1.0, true, {20, 8, 30, 40}},
    };
    for (const DrawCase& c : cases)
        for (const std::unique_ptr<SpriteImage>& image : sheets)
        {
            SCOPED_TRACE(testing::Message() << c.name << ", " << image->frameCount << " frames");
            const TexelBands visible = VisibleTexelBands(*image);
            const unsigned short frame = c.frame < image->frameCount ? c.frame : 0;
            const auto draw = [&](bool confined) {
                PatternedBackground();
                if (c.scissored)
                {
                    glEnable(GL_SCISSOR_TEST);
                    glScissor(c.scissor[0], c.scissor[1], c.scissor[2], c.scissor[3]);
                }
                glPushMatrix();
                glTranslated(kSize / 2.0, kSize / 2.0, 0.0);
                glScaled(c.zoom, c.zoom, c.zoom);
                glTranslated(-kSize / 2.0, -kSize / 2.0, 0.0);
                image->colorRed = 0.9;
                image->colorGreen = 0.8;
                image->colorBlue = 1.0;
                if (confined)
                {
                    for (VisibleTexelStrips strips(*image, visible, c.x, c.y, frame, c.angle, c.xScale, c.yScale);
                         strips.Next();)
                        image->DrawScaled(c.x, c.y, frame, c.angle, c.xScale, c.yScale, PlayFieldColorFade, 0.0);
                }
                else
                {
                    image->DrawScaled(c.x, c.y, frame, c.angle, c.xScale, c.yScale, PlayFieldColorFade, 0.0);
                }
                glPopMatrix();
                GLint box[4] = {};
                glGetIntegerv(GL_SCISSOR_BOX, box);
                const bool on = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
                glDisable(GL_SCISSOR_TEST);
                // The scissor state is as the draw found it.
                EXPECT_EQ(on, c.scissored);
                if (c.scissored)
                {
                    for (int k = 0; k < 4; ++k)
                        EXPECT_EQ(box[k], c.scissor[k]);
                }
                return Frame();
            };
            const std::vector<uint8_t> whole = draw(false);
            const std::vector<uint8_t> confined = draw(true);
            EXPECT_EQ(confined, whole);
            // The draw changed the picture: the case tests something.
            PatternedBackground();
            EXPECT_NE(whole, Frame());
        }
}

TEST_F(VisibleTexelStripsTest, LeaveOutThePixelsOfTheClearTexels)
{
    std::unique_ptr<SpriteImage> image = SoftBlobs();
    ASSERT_TRUE(image);
    // Frame 0's blob: texels 10 to 22 across and 9 to 21 down of the sheet;
    // frame 1's reaches 48 across and 26 down.
    EXPECT_EQ(VisibleTexelBox(*image), (TexelBox{10, 9, 49, 27}));
    // The 32 x 32 frame drawn at (32, 32) covers the window from 16 to 48 on
    // both axes, 1024 pixels. The strips lie one above the other, inside the
    // quad but for the margin of a pixel, and leave out most of it.
    int area = 0, strips = 0, below = -1000;
    for (VisibleTexelStrips confined(*image, VisibleTexelBands(*image), 32, 32, 0, 0.0, 1.0, 1.0); confined.Next();)
    {
        const int* box = confined.Box();
        EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_TRUE);
        EXPECT_GE(box[0], 15);
        EXPECT_LE(box[0] + box[2], 49);
        EXPECT_GE(box[1], 15);
        EXPECT_LE(box[1] + box[3], 49);
        EXPECT_GE(box[1], below);
        below = box[1] + box[3];
        area += box[2] * box[3];
        ++strips;
    }
    EXPECT_GT(strips, 1);
    EXPECT_LT(area, 1024 / 2);
    EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_FALSE);
}

TEST_F(VisibleTexelStripsTest, DrawNothingForASheetWithoutVisibleTexels)
{
    std::unique_ptr<SpriteImage> image = SoftBlobs();
    ASSERT_TRUE(image);
    VisibleTexelStrips strips(*image, TexelBands{}, 32, 32, 0, 0.0, 1.0, 1.0);
    ASSERT_TRUE(strips.Next());
    EXPECT_EQ(strips.Box()[2], 0);
    EXPECT_EQ(strips.Box()[3], 0);
    EXPECT_FALSE(strips.Next());
}

} // namespace
