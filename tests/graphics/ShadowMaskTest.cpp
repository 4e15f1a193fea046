// Shadows kept in a mask and laid over a frame in one pass, against the same
// shadows drawn one by one over the same picture: the same pixels to within
// the rounding of one product instead of several, and nothing touched
// outside the shadows.
#include "GLDrawingFixture.h"

#include <GL/gl.h>

#include <cstdlib>
#include <vector>

#include "ShadowMask.h"

namespace {

using ShadowMaskTest = GLDrawingFixture;

// A picture of many colours under the shadows, the same each time.
void DrawPicture(int variant)
{
    // Texturing and blending are off so that the quad replaces every earlier pixel with its own
    // colours. Each call therefore gives the same starting picture, whatever was drawn before.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glBegin(GL_QUADS);
    glColor3ub(static_cast<GLubyte>(250 - variant), 30, 200);
    glVertex2f(0, 0);
    glColor3ub(20, 240, static_cast<GLubyte>(60 + variant));
    glVertex2f(GLDrawingFixture::kSize, 0);
    glColor3ub(255, 255, 255);
    glVertex2f(GLDrawingFixture::kSize, GLDrawingFixture::kSize);
    glColor3ub(90, static_cast<GLubyte>(variant), 140);
    glVertex2f(0, GLDrawingFixture::kSize);
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

std::vector<uint8_t> ReadAll()
{
    glFinish();
    std::vector<uint8_t> pixels(GLDrawingFixture::kSize * GLDrawingFixture::kSize * 4);
    // Rows are packed without padding, so the pixel at x, y starts at byte (y * kSize + x) * 4,
    // with row 0 at the bottom as OpenGL returns it.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, GLDrawingFixture::kSize, GLDrawingFixture::kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

struct ShadowDraw
{
    double x, y, scale, intensity;
};

TEST_F(ShadowMaskTest, OnePassDarkensAsTheShadowsDrawnOneByOne)
{
    // A figure whose alpha varies across it, with a clear margin.
    auto sheet = LoadSheet(HostSheet().Size(16, 16).Pixels([](uint32_t x, uint32_t y, uint8_t* p) {
        p[0] = p[1] = p[2] = static_cast<uint8_t>(x * 16);
        // Column 0 and row 15 are fully clear. Elsewhere alpha runs from 40 to 40 + 150 + 42 =
        // 232, so it never overflows a byte.
        p[3] = x == 0 || y == 15 ? 0 : static_cast<uint8_t>(40 + x * 10 + y * 3);
    }));
    ASSERT_NE(sheet, nullptr);
    // Overlapping shadows at fractional places and scales, as the guide's
    // halves and their fainter copies lie.
    const ShadowDraw draws[] = {
        {30.25, 26.5, 1.5, 0.125}, {35.5, 38.75, 1.5, 0.125}, {27.0, 22.5, 1.75, 0.5}, {31.5, 35.25, 1.25, 0.5}};
    // The same calls produce the expected frame and fill the mask, so any difference comes from
    // the mask and not from the shadows.
    const auto oneByOne = [&] {
        for (const ShadowDraw& d : draws)
            sheet->Draw(d.x, d.y, 0.0, d.scale, PlayFieldShadow, d.intensity);
    };
    for (int variant : {0, 77})
    {
        SCOPED_TRACE(variant);
        DrawPicture(variant);
        const std::vector<uint8_t> plain = ReadAll();
        oneByOne();
        const std::vector<uint8_t> expected = ReadAll();

        ShadowMask mask;
        for (const ShadowDraw& d : draws)
        {
            float positions[8], textureCoordinates[8];
            // The quad takes the same place and scale as the matching Draw call. All corners have
            // to be added before Build, and the texture coordinates are not needed here.
            sheet->QuadCorners(d.x, d.y, 0, 0.0, d.scale, d.scale, positions, textureCoordinates);
            ASSERT_TRUE(mask.AddCorners(positions));
        }
        ASSERT_TRUE(mask.Build(oneByOne));
        ASSERT_TRUE(mask.Ready());
        // The frame still holds shadows from the earlier drawing, so the picture is drawn afresh.
        // Apply then starts from the same pixels as plain.
        DrawPicture(variant);
        mask.Apply();
        const std::vector<uint8_t> actual = ReadAll();

        int darkened = 0, worst = 0;
        for (size_t i = 0; i < actual.size(); ++i)
        {
            // Alpha is left out of the comparison; only the three colour channels count.
            if (i % 4 == 3)
                continue;
            worst = std::max(worst, std::abs(int(actual[i]) - int(expected[i])));
            // Counts channels, not pixels, and only those that fell by more than 8, so rounding
            // cannot pass for a shadow.
            darkened += expected[i] + 8 < plain[i] ? 1 : 0;
            // Turns the byte index back into a pixel: byte 4 * kSize is the first channel of x 0,
            // y 1.
            const int x = static_cast<int>(i / 4) % kSize, y = static_cast<int>(i / 4) / kSize;
            const bool inBox = x >= mask.Left() && x < mask.Left() + mask.Width() && y >= mask.Bottom() &&
                               y < mask.Bottom() + mask.Height();
            if (!inBox)
            {
                // Outside the box the match must be exact, with no allowance for rounding.
                ASSERT_EQ(actual[i], plain[i]) << "pixel " << x << ", " << y << " outside the mask's box";
            }
        }
        EXPECT_GT(darkened, 300) << "the shadows darken the picture";
        EXPECT_LE(worst, 2);
        // The box is the smallest that holds what they darken: each of its
        // edge rows and columns has a darkened pixel.
        ASSERT_GT(mask.Width(), 0);
        ASSERT_GT(mask.Height(), 0);
        const auto darker = [&](int x, int y) {
            // Any drop in any colour channel counts here, even by one step, because shadows may be
            // faint at the box's edges.
            const size_t at = (static_cast<size_t>(y) * kSize + x) * 4;
            return expected[at] < plain[at] || expected[at + 1] < plain[at + 1] || expected[at + 2] < plain[at + 2];
        };
        // Last column and row inside the box: a left edge of 10 and a width of 5 give 14.
        const int right = mask.Left() + mask.Width() - 1, top = mask.Bottom() + mask.Height() - 1;
        bool edges[4] = {};
        for (int x = mask.Left(); x <= right; ++x)
            edges[0] |= darker(x, mask.Bottom()), edges[1] |= darker(x, top);
        for (int y = mask.Bottom(); y <= top; ++y)
            edges[2] |= darker(mask.Left(), y), edges[3] |= darker(right, y);
        EXPECT_TRUE(edges[0] && edges[1] && edges[2] && edges[3]);
    }
}

TEST_F(ShadowMaskTest, ShadowsThatDarkenNothingLeaveTheFrameAlone)
{
    // White with alpha 0: the quad covers pixels but its shadow changes none of them.
    auto clear = LoadSheet(HostSheet().Size(16, 16).Fill({255, 255, 255, 0}));
    ASSERT_NE(clear, nullptr);
    ShadowMask mask;
    float positions[8], textureCoordinates[8];
    clear->QuadCorners(32.0, 32.0, 0, 0.0, 2.0, 2.0, positions, textureCoordinates);
    ASSERT_TRUE(mask.AddCorners(positions));
    ASSERT_TRUE(mask.Build([&] { clear->Draw(32.0, 32.0, 0.0, 2.0, PlayFieldShadow, 0.5); }));
    // A mask that found nothing to darken still counts as built. Its zero width, not a failed
    // Build, marks it as empty.
    EXPECT_TRUE(mask.Ready());
    EXPECT_EQ(mask.Width(), 0);
    DrawPicture(5);
    const std::vector<uint8_t> plain = ReadAll();
    mask.Apply();
    EXPECT_EQ(ReadAll(), plain);
}

TEST_F(ShadowMaskTest, NothingIsKeptWithoutShadowsOrOutsideTheView)
{
    DrawPicture(0);
    const std::vector<uint8_t> plain = ReadAll();
    ShadowMask empty;
    // No corners were added, so there is no area to build from.
    EXPECT_FALSE(empty.Build([] {}));
    EXPECT_FALSE(empty.Ready());
    empty.Apply();

    ShadowMask outside;
    // Four corners as x, y pairs, spanning 200 to 260 across and 200 to 240 up. AddCorners takes
    // them without looking at the view; it is Build that refuses.
    const float far[8] = {200, 200, 200, 240, 260, 240, 260, 200};
    ASSERT_TRUE(outside.AddCorners(far));
    EXPECT_FALSE(outside.Build([] {}));
    EXPECT_FALSE(outside.Ready());
    // Applying a mask that is not ready must leave the frame as it was, which the comparison below
    // checks for both masks.
    outside.Apply();
    EXPECT_EQ(ReadAll(), plain);

    ShadowMask full;
    // Quads outside the view use up places too, so the one after kMaxQuads is refused.
    for (int i = 0; i < ShadowMask::kMaxQuads; ++i)
        EXPECT_TRUE(full.AddCorners(far));
    EXPECT_FALSE(full.AddCorners(far));
}

} // namespace
