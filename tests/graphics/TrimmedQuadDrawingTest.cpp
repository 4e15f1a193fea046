// Quads cut to what can change the picture, drawn in a real context: a scene
// of glows and blended sprites drawn whole and drawn trimmed by their sheet's
// frame measures gives the same picture pixel for pixel, and one trimmed a
// texel tighter does not. The sheets hold what makes a trim go wrong: bright
// transparent texels beside dark opaque ones (a filtered sample between them
// adds), a neighbouring frame's bright edge, a tiling sheet's far edge, and
// the pixel formats whose texels the fragment takes apart (an alpha sheet's
// colour is the quad's own).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <vector>

#include "GLCanvas.h"
#include "GLTestContext.h"
#include "GlowQuadTrim.h"
#include "MFile.h"
#include "QuadRuns.h"
#include "SavedGlobals.h"
#include "SpriteImage.h"
#include "SpriteRecordBuilder.h"

namespace {

constexpr int kHost = ResourceLayout::HostByteOrder();

// A dot's level at distance `r` texels from its centre: full inside `core`,
// falling to nothing at `edge`.
double Dot(double r, double core, double edge)
{
    return r <= core ? 1.0 : r >= edge ? 0.0 : (edge - r) / (edge - core);
}

// Three 32 x 32 frames side by side. Frame 0: a white dot fading out by
// alpha in a ring of opaque black, white of no alpha outside it. Frame 1: an
// orange dot, nothing at its edges, but frame 2 holds a bright opaque bar
// down its left edge, which filtering blends into frame 1's right edge.
SpriteRecordBuilder GridSheet()
{
    SpriteRecordBuilder builder(kHost);
    builder.Format(SpriteRecord::kRGBA).Size(96, 32).Grid(3, 1).Frames(0, 2).Pixels([](uint32_t x, uint32_t y,
                                                                                          uint8_t* pixel) {
        const double dx = (x % 32) + 0.5 - 16.0, dy = y + 0.5 - 16.0, r = std::sqrt(dx * dx + dy * dy);
        if (x < 32)
        {
            const double level = Dot(r, 3.0, 7.0);
            const bool ring = r >= 7.0 && r < 8.5;
            pixel[0] = pixel[1] = pixel[2] = ring ? 0 : 255;
            pixel[3] = ring ? 255 : static_cast<uint8_t>(std::lround(level * 255.0));
            return;
        }
        const bool bar = x == 64 && y >= 12 && y < 18;
        const double level = bar ? 1.0 : Dot(r, 2.0, 6.0);
        pixel[0] = static_cast<uint8_t>(std::lround(level * 255.0));
        pixel[1] = static_cast<uint8_t>(std::lround(level * 140.0));
        pixel[2] = static_cast<uint8_t>(std::lround(level * 20.0));
        pixel[3] = static_cast<uint8_t>(std::lround(level * 255.0));
    });
    return builder;
}

// One frame of alpha only, the dot off centre.
SpriteRecordBuilder AlphaSheet()
{
    SpriteRecordBuilder builder(kHost);
    builder.Format(SpriteRecord::kAlpha).Size(32, 16).Pixels([](uint32_t x, uint32_t y, uint8_t* pixel) {
        const double dx = x + 0.5 - 11.0, dy = y + 0.5 - 8.0;
        pixel[0] = static_cast<uint8_t>(std::lround(Dot(std::sqrt(dx * dx + dy * dy), 1.5, 5.0) * 255.0));
    });
    return builder;
}

// One tiling frame of luminance and alpha: a dot, and a bright bar down
// the left edge that the filter blends into the right edge.
SpriteRecordBuilder TilingSheet()
{
    SpriteRecordBuilder builder(kHost);
    builder.Format(SpriteRecord::kLuminanceAlpha).Size(16, 16).Tiling(1).Pixels([](uint32_t x, uint32_t y,
                                                                                     uint8_t* pixel) {
        const double dx = x + 0.5 - 8.0, dy = y + 0.5 - 8.0;
        const double level = x == 0 && y >= 4 && y < 12 ? 1.0 : Dot(std::sqrt(dx * dx + dy * dy), 1.0, 3.5);
        pixel[0] = static_cast<uint8_t>(std::lround(level * 255.0));
        pixel[1] = static_cast<uint8_t>(std::lround(level * 255.0));
    });
    return builder;
}

struct SceneQuad
{
    double x, y, angle, scale;
    unsigned short frame;
    bool additive;
    float red, green, blue, alpha;
};

// Glows bright and dim, magnified and shrunk, and a few blended over: the
// particles' and glows' uses of a sheet. Square to the screen, at scales and
// places of few binary digits, the trimmed corners are exact points of the
// whole quad; turned (as particles are) they are the nearest floats.
std::vector<SceneQuad> Scene(bool turned)
{
    std::vector<SceneQuad> quads;
    for (int i = 0; i < 24; ++i)
    {
        const double angle = turned ? i * 0.37 : 0.0;
        const double scale = (turned ? 0.7 : 0.75) + 0.25 * (i % 9);
        const double nudge = turned ? 0.3 : 0.25;
        const float level = 0.15f + 0.85f * static_cast<float>((i * 7) % 10) / 9.0f;
        quads.push_back({24.0 + (i % 6) * 42.0 + nudge * i, 30.0 + (i / 6) * 60.0 + nudge / 2 * i, angle, scale,
                         static_cast<unsigned short>(i % 3), i % 5 != 4, level, 1.0f - 0.5f * level,
                         0.3f + 0.1f * (i % 4), i % 7 == 3 ? 0.04f : 1.0f - 0.03f * i});
    }
    return quads;
}

// Whole: the quads as drawn before; trimmed: each cut to its live box, the
// box drawn `tighter` texels narrower on every side it was cut.
enum class Cut { kWhole, kTrimmed, kTighter };

std::vector<uint8_t> DrawScene(const SpriteImage& image, bool turned, Cut cut, OrderedQuadRuns& runs)
{
    EXPECT_TRUE(GLCanvas::Begin(0, 0, 0.1, 0.25, 0.4));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    runs.Clear();
    for (const SceneQuad& quad : Scene(turned))
    {
        float positions[8], textureCoordinates[8];
        image.QuadCorners(quad.x, quad.y, quad.frame, quad.angle, quad.scale, quad.scale, positions,
                          textureCoordinates);
        const double colour = std::max({quad.red, quad.green, quad.blue});
        const GlowQuadTrim* trim = image.FrameTrim(quad.frame);
        if (cut == Cut::kTrimmed && !TrimQuad(trim, quad.additive, colour, quad.alpha, positions, textureCoordinates))
            continue;
        if (cut == Cut::kTighter)
        {
            double left = 0, right = 1, top = 0, bottom = 1;
            if (!QuadPart(trim, quad.additive, colour, quad.alpha, &left, &right, &top, &bottom))
                continue;
            const double across = 1.0 / (image.frameCount == 1 ? image.width : image.frameWidth);
            const double down = 1.0 / (image.frameCount == 1 ? image.height : image.frameHeight);
            left += left > 0.0 ? across : 0.0;
            right -= right < 1.0 ? across : 0.0;
            top += top > 0.0 ? down : 0.0;
            bottom -= bottom < 1.0 ? down : 0.0;
            float cutPositions[8], cutTextureCoordinates[8];
            TrimQuadCorners(positions, textureCoordinates, left, right, top, bottom, cutPositions,
                            cutTextureCoordinates);
            std::copy(cutPositions, cutPositions + 8, positions);
            std::copy(cutTextureCoordinates, cutTextureCoordinates + 8, textureCoordinates);
        }
        runs.Add(image.Texture(), quad.additive ? 1u : 0u, positions, textureCoordinates, quad.red, quad.green,
                 quad.blue, quad.alpha);
    }
    runs.Draw();
    // The picture: red, green and blue (nothing reads the frame's alpha back).
    std::vector<uint8_t> pixels = GLCanvas::Read();
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 0;
    return pixels;
}


// The share of the frame's area the parts drawn keep, summed over the
// scene, and the number of quads drawn whole.
double KeptArea(const SpriteImage& image, int* whole)
{
    double kept = 0;
    *whole = 0;
    for (const SceneQuad& quad : Scene(true))
    {
        double left = 0, right = 1, top = 0, bottom = 1;
        if (!QuadPart(image.FrameTrim(quad.frame), quad.additive, std::max({quad.red, quad.green, quad.blue}),
                      quad.alpha, &left, &right, &top, &bottom))
            continue;
        kept += (right - left) * (bottom - top);
        *whole += right - left == 1.0 && bottom - top == 1.0 ? 1 : 0;
    }
    return kept;
}

// Square to the screen the trimmed scene is the whole one pixel for pixel.
// Turned, the renderer works each triangle's slopes out from its corners in
// float, and the trimmed corners are other points of the same mapping: a
// filtered sample may round a level apart at a few pixels (as the batched
// draws and the draws one by one do). A texel tighter leaves out
// what adds, in both.
TEST(TrimmedQuadDrawing, TheTrimmedSceneIsThePictureOfTheWholeOneAndATexelTighterIsNot)
{
    SavedGlobals saved;
    saved.Set(MFile::currentEndianness, MFile::hostEndianness);
    if (!GLCanvas::Begin())
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    struct Case
    {
        const char* name;
        SpriteRecordBuilder builder;
        // Whether quads are cut: a frame lit at an edge, by its own texels,
        // a neighbouring frame's or those a tiling sheet wraps round, is
        // drawn whole (its part reaches the edge).
        bool cut;
    };
    const Case cases[] = {
        {"frames of a grid", GridSheet(), true}, {"alpha", AlphaSheet(), true}, {"tiling", TilingSheet(), false}};
    OrderedQuadRuns runs(64, [](uint32_t additive) {
        glBlendFunc(GL_SRC_ALPHA, additive != 0 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    });
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> record = c.builder.Build();
        SpriteImage image;
        ASSERT_TRUE(image.InitializeFromMemory(record.data(), static_cast<uint32_t>(record.size())));
        ASSERT_NE(image.textureID, 0u);
        for (unsigned short frame = 0; frame < image.frameCount; ++frame)
            ASSERT_NE(image.FrameTrim(frame), nullptr);
        int wholeQuads = 0;
        const double kept = KeptArea(image, &wholeQuads);
        if (c.cut)
        {
            // Most of the area of the quads cut goes.
            const int quads = static_cast<int>(Scene(true).size());
            EXPECT_LT(wholeQuads, quads);
            EXPECT_LT(kept, wholeQuads + 0.5 * (quads - wholeQuads));
        }
        else
        {
            EXPECT_EQ(kept, wholeQuads);
            EXPECT_GT(wholeQuads, 12);
        }

        ASSERT_TRUE(GLCanvas::Begin(0, 0, 0.1, 0.25, 0.4));
        std::vector<uint8_t> background = GLCanvas::Read();
        for (size_t i = 3; i < background.size(); i += 4)
            background[i] = 0;
        for (const bool turned : {false, true})
        {
            SCOPED_TRACE(turned ? "turned" : "square");
            const std::vector<uint8_t> drawn = DrawScene(image, turned, Cut::kWhole, runs);
            const std::vector<uint8_t> trimmed = DrawScene(image, turned, Cut::kTrimmed, runs);
            const std::vector<uint8_t> tighter = DrawScene(image, turned, Cut::kTighter, runs);
            EXPECT_GT(GLCanvas::Compare(drawn, background).pixels, 2000) << "the scene shows";
            const GLCanvas::Difference difference = GLCanvas::Compare(drawn, trimmed);
            if (!turned)
            {
                EXPECT_EQ(difference.pixels, 0) << "largest difference " << difference.largest;
            }
            else
            {
                EXPECT_LE(difference.largest, 1);
                EXPECT_LE(difference.pixels, GLCanvas::kSize * GLCanvas::kSize / 1000);
            }
            const GLCanvas::Difference cut = GLCanvas::Compare(drawn, tighter);
            if (c.cut)
            {
                EXPECT_GT(cut.largest, 4) << "a texel less than the part changes the picture";
                EXPECT_GT(cut.pixels, 100);
            }
        }
    }
}

// Frames a trim cannot take have no measure; a sheet loaded again is
// measured anew; a frame's edge holds what filtering blends in past it.
TEST(TrimmedQuadDrawing, SheetsTheTrimCannotTakeHaveNoMeasureAndAReloadMeasuresAgain)
{
    SavedGlobals saved;
    saved.Set(MFile::currentEndianness, MFile::hostEndianness);
    const int side = GlowQuadTrim::kMaxTexels + 1;
    const std::vector<uint8_t> large =
        SpriteRecordBuilder(kHost).Format(SpriteRecord::kAlpha).Size(side, 8).Fill({255}).Build();
    SpriteImage image;
    ASSERT_TRUE(image.InitializeFromMemory(large.data(), static_cast<uint32_t>(large.size())));
    EXPECT_EQ(image.FrameTrim(0), nullptr);

    // A dot in the middle of a dark sheet, then a sheet lit at its edge.
    const auto sheet = [](bool lit) {
        return SpriteRecordBuilder(kHost).Format(SpriteRecord::kAlpha).Size(16, 16).Pixels(
            [lit](uint32_t x, uint32_t y, uint8_t* pixel) {
                pixel[0] = lit ? (x == 0 ? 255 : 0) : (x >= 7 && x <= 8 && y >= 7 && y <= 8 ? 255 : 0);
            });
    };
    const std::vector<uint8_t> dot = sheet(false).Build(), edge = sheet(true).Build();
    ASSERT_TRUE(image.InitializeFromMemory(dot.data(), static_cast<uint32_t>(dot.size())));
    ASSERT_NE(image.FrameTrim(0), nullptr);
    double left = 0, right = 0, top = 0, bottom = 0;
    ASSERT_TRUE(image.FrameTrim(0)->LiveBox(1.0, 1.0, &left, &right, &top, &bottom));
    EXPECT_DOUBLE_EQ(left, 6.0 / 16);
    EXPECT_DOUBLE_EQ(right, 10.0 / 16);
    ASSERT_TRUE(image.InitializeFromMemory(edge.data(), static_cast<uint32_t>(edge.size())));
    ASSERT_NE(image.FrameTrim(0), nullptr);
    ASSERT_TRUE(image.FrameTrim(0)->LiveBox(1.0, 1.0, &left, &right, &top, &bottom));
    EXPECT_EQ(left, 0.0);
    EXPECT_EQ(right, 1.0);

    // Frame 1 of the grid has nothing at its edges, but the bar beside its
    // right edge (frame 2's) blends into it: the whole width is live there.
    const std::vector<uint8_t> grid = GridSheet().Build();
    ASSERT_TRUE(image.InitializeFromMemory(grid.data(), static_cast<uint32_t>(grid.size())));
    ASSERT_NE(image.FrameTrim(1), nullptr);
    ASSERT_TRUE(image.FrameTrim(0)->LiveBox(1.0, 1.0, &left, &right, &top, &bottom));
    EXPECT_GT(left, 0.0);
    EXPECT_LT(right, 1.0);
    ASSERT_TRUE(image.FrameTrim(1)->LiveBox(1.0, 1.0, &left, &right, &top, &bottom));
    EXPECT_EQ(left, 0.0);
    EXPECT_EQ(right, 1.0);
    EXPECT_GT(top, 0.0);
    EXPECT_LT(bottom, 1.0);
}

} // namespace

namespace {

// The boxes are kept between asks: a measure of other texels answers anew,
// and so do other levels.
TEST(TrimmedQuadDrawing, AMeasureForgetsTheBoxesOfTheTexelsBefore)
{
    constexpr int kSide = 16;
    // Opaque white in columns and rows `first` to `last`, dimmer `dim` beside them.
    const auto square = [](int first, int last, uint8_t dim) {
        std::vector<uint8_t> texels(kSide * kSide * 4, 0);
        for (int y = first - 1; y <= last + 1; ++y)
            for (int x = first - 1; x <= last + 1; ++x)
            {
                const bool inside = x >= first && x <= last && y >= first && y <= last;
                for (int c = 0; c < 4; ++c)
                    texels[static_cast<size_t>((y * kSide + x) * 4 + c)] = inside ? 255 : dim;
            }
        return texels;
    };
    GlowQuadTrim trim;
    double left = 0, right = 0, top = 0, bottom = 0;
    ASSERT_TRUE(trim.Measure(square(6, 9, 0).data(), kSide, kSide, kSide * 4));
    ASSERT_TRUE(trim.LiveBox(1.0, 1.0, &left, &right, &top, &bottom));
    EXPECT_DOUBLE_EQ(left, 5.0 / kSide);
    ASSERT_TRUE(trim.CoveredBox(&left, &right, &top, &bottom));
    EXPECT_DOUBLE_EQ(right, 11.0 / kSide);
    ASSERT_TRUE(trim.Measure(square(4, 11, 0).data(), kSide, kSide, kSide * 4));
    ASSERT_TRUE(trim.LiveBox(1.0, 1.0, &left, &right, &top, &bottom));
    EXPECT_DOUBLE_EQ(left, 3.0 / kSide);
    ASSERT_TRUE(trim.CoveredBox(&left, &right, &top, &bottom));
    EXPECT_DOUBLE_EQ(right, 13.0 / kSide);
    // A dim ring adds at full strength, not at a twentieth of it.
    ASSERT_TRUE(trim.Measure(square(6, 9, 40).data(), kSide, kSide, kSide * 4));
    ASSERT_TRUE(trim.LiveBox(1.0, 1.0, &left, &right, &top, &bottom));
    EXPECT_DOUBLE_EQ(left, 4.0 / kSide);
    ASSERT_TRUE(trim.LiveBox(1.0, 0.05, &left, &right, &top, &bottom));
    EXPECT_DOUBLE_EQ(left, 5.0 / kSide);
    ASSERT_TRUE(trim.LiveBox(1.0, 1.0, &left, &right, &top, &bottom));
    EXPECT_DOUBLE_EQ(left, 4.0 / kSide);
    // Transparent texels cover nothing; dim ones do.
    ASSERT_TRUE(trim.CoveredBox(&left, &right, &top, &bottom));
    EXPECT_DOUBLE_EQ(left, 4.0 / kSide);
}

} // namespace
