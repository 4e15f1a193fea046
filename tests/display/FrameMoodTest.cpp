// Frame moods: each mood's filter values from the intensity, stepping through
// the moods, what each filter does to a test frame, and the drawing path in a
// real GL context (saved as a PNG).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CoreImageEffects.h"
#include "FrameFilters.h"
#include "GLCanvas.h"
#include "GLTestContext.h"
#include "SavedGlobals.h"

namespace {

// The table samples each mood at one or more intensities, and the points together fix the slopes.
// Mood 2 gives 0.3 at 0 and 1.7 at 2, a slope of 0.7, and an intensity above 1 is carried on along
// the same line. Mood 4's radius of 3.01 at 0.67 lies on 1 + 3 x intensity, which fits the radii 1
// and 4 named in the picture test below.
TEST(FrameMoods, EachMoodsValuesAreLinearInTheIntensity)
{
    struct Case
    {
        int32_t mood;
        float intensity;
        uint32_t width;
        // Centres and some radii also depend on the width. Mood 9 at width 1024 has its centre at
        // 512 and a radius of 0.45 x 1024 = 460.8, and mood 10 at width 100 has a radius of 0.6 x
        // 100 = 60.
        const char* key;
        double expected;
    };
    const Case cases[] = {
        {1, 0.5f, 640, "inputSaturation", 2.0},   {1, 0.5f, 640, "inputBrightness", 0.0},
        {1, 0.5f, 640, "inputContrast", 1.0},     {2, 0.0f, 640, "inputIntensity", 0.3},
        {2, 2.0f, 640, "inputIntensity", 1.7},    {3, 1.0f, 640, "inputRadius", 10.0},
        {3, 1.0f, 640, "inputIntensity", 1.0},    {4, 0.67f, 640, "inputRadius", 3.01},
        {5, 0.33f, 640, "inputIntensity", 5.98},  {6, 0.0f, 640, "inputRadius", 0.25},
        {7, 1.0f, 640, "inputCenter", 320.0},     {7, 1.0f, 640, "inputScale", 10.0},
        {8, 0.5f, 300, "inputCenter", 150.0},     {8, 0.5f, 300, "inputRadius", 7.0},
        {9, 0.5f, 1024, "inputCenter", 512.0},    {9, 0.5f, 1024, "inputRadius", 460.8},
        {9, 0.5f, 1024, "inputScale", 0.45},      {10, 1.0f, 100, "inputRadius", 60.0},
        {10, 1.0f, 100, "inputAngle", -1.2},      {10, 0.0f, 100, "inputAngle", 0.2},
    };
    for (const Case& c : cases)
    {
        FrameFilter filter;
        ASSERT_TRUE(CoreImageEffects::MoodFilter(c.mood, c.intensity, c.width, &filter)) << c.mood;
        // The tolerance covers the float intensity: 0.67f is not exactly 0.67. A misspelt key in
        // the table cannot pass unnoticed, because Value answers NaN for it and EXPECT_NEAR fails
        // on NaN.
        EXPECT_NEAR(filter.Value(c.key), c.expected, 1e-5) << "mood " << c.mood << " " << c.key;
    }
    FrameFilter filter;
    // The moods with a filter run from 1 to 10. Index 0, the normal mood, has none, so 0 and 11
    // are the nearest refused values on either side.
    EXPECT_FALSE(CoreImageEffects::MoodFilter(0, 0.5f, 640, &filter));
    EXPECT_FALSE(CoreImageEffects::MoodFilter(11, 0.5f, 640, &filter));
    // A key the mood's filter does not have.
    ASSERT_TRUE(CoreImageEffects::MoodFilter(4, 0.5f, 640, &filter));
    // Mood 4 has a radius but no scale. Reading the missing key gives NaN, and writing it is
    // refused rather than adding it.
    EXPECT_TRUE(std::isnan(filter.Value("inputScale")));
    EXPECT_FALSE(filter.SetValue("inputScale", 3.0));
    EXPECT_FALSE(filter.Make("CIUnknown"));
}

// The index runs over eleven positions, 0 to 10. Stepping back from 0 lands on 10, and stepping on
// from 10 lands on 0.
TEST(FrameMoods, SteppingWrapsAtBothEndsAndTheIntensityIsKeptAsGiven)
{
    CoreImageEffects effects;
    EXPECT_EQ(effects.GetFilterIndex(), 0);
    EXPECT_FLOAT_EQ(effects.filterIntensity, 0.5f);
    effects.SwitchToPrevFilter();
    EXPECT_EQ(effects.GetFilterIndex(), 10);
    effects.SwitchToNextFilter();
    EXPECT_EQ(effects.GetFilterIndex(), 0);
    // Starting at 0, ten steps must visit 1 to 10 in order, so that the step after the loop tests
    // the wrap and not a skipped mood.
    for (int32_t i = 1; i <= 10; ++i)
    {
        effects.SwitchToNextFilter();
        EXPECT_EQ(effects.GetFilterIndex(), i);
    }
    effects.SwitchToNextFilter();
    EXPECT_EQ(effects.GetFilterIndex(), 0);
    // Values outside 0 to 1 are stored unclamped, in both directions.
    effects.SetFilterIntensity(2.0);
    EXPECT_FLOAT_EQ(effects.filterIntensity, 2.0f);
    effects.SetFilterIntensity(-0.5);
    EXPECT_FLOAT_EQ(effects.filterIntensity, -0.5f);
}

// The test frame, 64 x 64: a red left half and a blue right half, with a white
// 4 x 4 spot at (8, 8); `Gradient` instead holds (4x, 4y, 0).
constexpr int kSide = 64;
using Picture = std::vector<uint8_t>;

// Flat areas, one straight edge and one small bright spot are enough to tell the colour, blur and
// edge moods apart. Green is 60 on both sides of the edge, so any green that appears along the
// edge comes from the filter.
Picture Halves()
{
    Picture picture(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
        {
            // Pixels are four bytes, red, green, blue and alpha, stored row by row without
            // padding. At uses the same layout.
            uint8_t* p = &picture[(y * kSide + x) * 4];
            const bool spot = x >= 8 && x < 12 && y >= 8 && y < 12;
            p[0] = spot ? 255 : x < 32 ? 200 : 60;
            p[1] = spot ? 255 : 60;
            p[2] = spot ? 255 : x < 32 ? 60 : 200;
            p[3] = 255;
        }
    return picture;
}

// Every pixel has a colour of its own, so an output colour tells which place in the frame it was
// taken from. The largest value is 4 x 63 = 252, which still fits a byte.
Picture Gradient()
{
    Picture picture(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
        {
            uint8_t* p = &picture[(y * kSide + x) * 4];
            p[0] = static_cast<uint8_t>(x * 4);
            p[1] = static_cast<uint8_t>(y * 4);
            p[2] = 0;
            p[3] = 255;
        }
    return picture;
}

// The pointer reaches into the picture's own storage, so it is valid only while that picture
// lives, and x and y must lie in 0 to 63.
const uint8_t* At(const Picture& picture, int x, int y)
{
    return &picture[(y * kSide + x) * 4];
}

// Runs one mood over a 64 x 64 picture with a fresh workspace, so no case depends on an earlier
// one. The checks are EXPECT because the ASSERT macros need a function that returns nothing.
Picture Filtered(const Picture& in, int32_t mood, float intensity)
{
    FrameFilter filter;
    EXPECT_TRUE(CoreImageEffects::MoodFilter(mood, intensity, kSide, &filter));
    FrameFilter::Workspace workspace;
    Picture out(in.size());
    EXPECT_TRUE(filter.Apply(in.data(), out.data(), kSide, kSide, workspace));
    return out;
}

// Compares all four channels, alpha included. The bytes are widened to int before subtracting, so
// a negative difference is handled too.
bool Same(const uint8_t* a, const uint8_t* b, int tolerance = 0)
{
    for (int c = 0; c < 4; ++c)
        if (std::abs(a[c] - b[c]) > tolerance)
            return false;
    return true;
}

// A pixel of the gradient frame sampled at (x, y): (4x, 4y) at pixel centres.
void ExpectGradientAt(const uint8_t* pixel, double x, double y)
{
    // Pixel x has its centre at x + 0.5 and holds 4x there, so position x reads (x - 0.5) x 4.
    // Position 32, for example, reads 126, halfway between pixel 31 (124) and pixel 32 (128). The
    // tolerance of 1 allows for rounding.
    EXPECT_NEAR(pixel[0], (x - 0.5) * 4.0, 1.0);
    EXPECT_NEAR(pixel[1], (y - 0.5) * 4.0, 1.0);
}

TEST(FrameMoods, EachMoodFiltersATestFrameAsItsValuesSay)
{
    // Both pictures are built before the table because the cases point to them and several checks
    // capture them by reference.
    const Picture halves = Halves();
    const Picture gradient = Gradient();
    struct Case
    {
        const char* what;
        int32_t mood;
        float intensity;
        const Picture* in;
        std::function<void(const Picture& out)> check;
    };
    const Case cases[] = {
        {"happy at 0 (saturation 1) changes nothing", 1, 0.0f, &halves,
         [&](const Picture& out) { EXPECT_TRUE(Same(At(out, 20, 40), At(halves, 20, 40), 1)); }},
        {"happy at 1 (saturation 3) pushes red to the limit", 1, 1.0f, &halves,
         [](const Picture& out) {
             // Saturation 3 triples each channel's distance from the pixel's own grey. For (200,
             // 60, 60) that drives red past 255, where it is clamped, and green down to about 0.
             // White is its own grey and has no distance to stretch.
             EXPECT_EQ(At(out, 20, 40)[0], 255);
             EXPECT_LE(At(out, 20, 40)[1], 1);
             EXPECT_TRUE(Same(At(out, 9, 9), At(Halves(), 9, 9)));  // white stays white
         }},
        {"olden at 1 tones white fully to sepia", 2, 1.0f, &halves,
         [](const Picture& out) {
             EXPECT_EQ(At(out, 9, 9)[0], 255);
             // Full sepia lowers white's blue by 16, from 255 to 239. At intensity 0 the filter's
             // own intensity is 0.3, so the next case expects a drop of 0.3 x 16 = 4.8, which
             // rounds to 250.
             EXPECT_EQ(At(out, 9, 9)[2], 239);
         }},
        {"olden at 0 tones white three tenths of the way", 2, 0.0f, &halves,
         [](const Picture& out) { EXPECT_EQ(At(out, 9, 9)[2], 250); }},
        {"gloomy dulls the white spot but keeps flat areas", 3, 1.0f, &halves,
         [&](const Picture& out) {
             // The spot is only 4 pixels wide against a radius of 10, so its surroundings
             // dominate. Pixel (2, 60) is far from both the spot and the colour edge but close to
             // the frame's border, where a blur that took in darkness from outside would show.
             EXPECT_LT(At(out, 9, 9)[1], 150);
             EXPECT_TRUE(Same(At(out, 2, 60), At(halves, 2, 60), 1));
         }},
        {"blurry at 0 (radius 1) leaves a pixel 4 away from the edge", 4, 0.0f, &halves,
         [&](const Picture& out) {
             // The colours meet between columns 31 and 32. Column 27 is out of reach of radius 1,
             // while column 31 touches the blue half and must lose some of its red.
             EXPECT_TRUE(Same(At(out, 27, 40), At(halves, 27, 40), 1));
             EXPECT_LT(At(out, 31, 40)[0], 190);
         }},
        {"blurry at 1 (radius 4) reaches that pixel", 4, 1.0f, &halves,
         [&](const Picture& out) { EXPECT_LT(At(out, 27, 40)[0], 195); }},
        {"edgy: black where flat, bright along the edge", 5, 0.5f, &halves,
         [](const Picture& out) {
             // The channels are unsigned, so a sum of 0 means that each one is 0.
             EXPECT_EQ(At(out, 20, 40)[0] + At(out, 20, 40)[1] + At(out, 20, 40)[2], 0);
             // Red and blue both change by 140 across the edge and are amplified to the limit.
             // Green is equal on both sides and stays black.
             EXPECT_EQ(At(out, 31, 40)[0], 255);
             EXPECT_EQ(At(out, 31, 40)[2], 255);
             EXPECT_EQ(At(out, 31, 40)[1], 0);
         }},
        {"artsy: white lines on black", 6, 0.5f, &halves,
         [](const Picture& out) {
             EXPECT_EQ(At(out, 20, 40)[0], 0);
             EXPECT_EQ(At(out, 32, 40)[0], 255);
         }},
        {"pixelly at 0.75: squares of 8 with a corner on (32, 32)", 7, 0.75f, &gradient,
         [](const Picture& out) {
             // The squares are laid out from the centre (32, 32), so this one covers 32 to 39. It
             // takes the colour at its middle, pixel 36, which is 4 x 36 = 144.
             for (int y = 32; y < 40; ++y)
                 for (int x = 32; x < 40; ++x)
                 {
                     EXPECT_EQ(At(out, x, y)[0], 144) << x << ", " << y;
                     EXPECT_EQ(At(out, x, y)[1], 144) << x << ", " << y;
                 }
             // The square on the other side of the centre covers 24 to 31 and takes pixel 28,
             // which is 4 x 28 = 112.
             EXPECT_EQ(At(out, 31, 31)[0], 112);
         }},
        {"crystalline: cells of colours taken from the frame", 8, 0.5f, &gradient,
         [&](const Picture& out) {
             // Red and green together identify the source pixel, so the number of distinct pairs
             // counts the cells that took different pixels.
             std::set<uint32_t> seen;
             for (int i = 0; i < kSide * kSide; ++i)
             {
                 const uint8_t* p = &out[i * 4];
                 seen.insert(uint32_t(p[0]) << 8 | p[1]);
                 // Colours of the gradient are multiples of 4 with no blue. A blend of
                 // neighbouring pixels would generally leave a remainder, so this shows that cells
                 // copy a pixel and do not average.
                 EXPECT_EQ(p[0] % 4 + p[1] % 4 + p[2], 0);
             }
             // Radius 7: about one cell per 7 x 7 square.
             EXPECT_GT(seen.size(), 40u);
             // 64 x 64 / 49 is about 84 cells. The bounds are wide because the cells are irregular
             // and only the order of size matters.
             EXPECT_LT(seen.size(), 160u);
         }},
        {"bloated: a pixel inside the radius shows one nearer the centre", 9, 0.5f, &gradient,
         [&](const Picture& out) {
             // Radius 64 x 0.45 = 28.8, scale 0.45; pixel (42, 31) lies (10.5, -0.5) from the centre.
             const double dx = 10.5, dy = -0.5, t = std::hypot(dx, dy) / 28.8;
             // Here t is about 0.365 and f about 0.61, so the pixel shows the place near (38.4,
             // 31.7) instead of its own. At the radius t is 1 and f is 1, so the effect fades out
             // without a seam. Pixel (2, 2) is about 42 from the centre, well outside.
             const double f = 1.0 - 0.45 * (1.0 - t * t);
             ExpectGradientAt(At(out, 42, 31), 32.0 + dx * f, 32.0 + dy * f);
             EXPECT_TRUE(Same(At(out, 2, 2), At(gradient, 2, 2)));
         }},
        {"twisted: turned inside the radius, untouched outside", 10, 1.0f, &gradient,
         [&](const Picture& out) {
             // Radius 38.4, angle -1.2, turning by -1.2 x (1 - d / 38.4).
             const double dx = 10.5, dy = -0.5, turn = -1.2 * (1.0 - std::hypot(dx, dy) / 38.4);
             // The turn is about -0.87 radians here, which moves the sampled place to about (38.4,
             // 23.6). The turn shrinks to 0 at the radius, and pixel (1, 1), about 43 from the
             // centre, lies beyond it.
             ExpectGradientAt(At(out, 42, 31), 32.0 + dx * std::cos(turn) - dy * std::sin(turn),
                              32.0 + dx * std::sin(turn) + dy * std::cos(turn));
             EXPECT_TRUE(Same(At(out, 1, 1), At(gradient, 1, 1)));
         }},
    };
    for (const Case& c : cases)
    {
        // The checks are shared code and lambdas, so the trace is what names the failing case.
        SCOPED_TRACE(c.what);
        c.check(Filtered(*c.in, c.mood, c.intensity));
    }
}

class FrameMoodDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP leaves SetUp at once and the test body does not run, so machines without a GL
        // context skip these tests instead of failing them.
        if (!GLTestContext::Acquire())
            GTEST_SKIP() << GLTestContext::FailureText();
        // The index and intensity are handed over before the reset, which would otherwise be what
        // gets saved.
        saved.Save(coreImageEffects.filterIndex, coreImageEffects.filterIntensity);
        CoreImageEffectsReset();
    }
    void TearDown() override { CoreImageEffectsReset(); }

    // The frame: red on the left, blue on the right of x = 128.
    static void DrawFrame()
    {
        GLCanvas::Begin();
        // Texturing has to be off, or the bound texture would be mixed into the flat colours.
        glDisable(GL_TEXTURE_2D);
        glBegin(GL_QUADS);
        glColor3ub(200, 60, 60);
        glVertex2d(0, 0);
        glVertex2d(128, 0);
        glVertex2d(128, 256);
        glVertex2d(0, 256);
        glColor3ub(60, 60, 200);
        glVertex2d(128, 0);
        glVertex2d(256, 0);
        glVertex2d(256, 256);
        glVertex2d(128, 256);
        glEnd();
        // The current colour persists in GL, so it is set back to white to keep it from tinting
        // textured quads drawn afterwards.
        glColor4d(1, 1, 1, 1);
    }

    // Green rising from 0 at x = 0 to 255 at x = 256.
    static void DrawRamp()
    {
        GLCanvas::Begin();
        glDisable(GL_TEXTURE_2D);
        glBegin(GL_QUADS);
        // The colour is set per vertex and GL blends between them, so green rises by almost
        // exactly one level per pixel and is constant along y. Neighbouring columns can therefore
        // be told apart.
        glColor3ub(0, 0, 0);
        glVertex2d(0, 0);
        glColor3ub(0, 255, 0);
        glVertex2d(256, 0);
        glVertex2d(256, 256);
        glColor3ub(0, 0, 0);
        glVertex2d(0, 256);
        glEnd();
        glColor4d(1, 1, 1, 1);
    }

    SavedGlobals saved;
};

TEST_F(FrameMoodDrawingTest, MoodNormalCopiesTheRegionAndDrawsNothing)
{
    // After the reset no mood has a name yet. The first apply makes it "normal", and from then on
    // a step to another mood shows at once, before the next apply.
    EXPECT_STREQ(CoreImageEffectsGetFilterMoodName(), "");
    coreImageEffects.filterIndex = 0;
    DrawFrame();
    const std::vector<uint8_t> before = GLCanvas::Read();
    CoreImageEffectsApplyFilter(64, 64, 128, 128);
    EXPECT_EQ(GLCanvas::Read(), before);
    EXPECT_STREQ(CoreImageEffectsGetFilterMoodName(), "normal");
    EXPECT_EQ(coreImageX, 64);
    EXPECT_EQ(coreImageWidth, 128);
    // The texture holds the region: its left half red, its right half blue.
    std::vector<uint8_t> copied(128 * 128 * 4);
    glBindTexture(0x84F5, coreImageTextureID);
    glGetTexImage(0x84F5, 0, GL_RGBA, GL_UNSIGNED_BYTE, copied.data());
    // The region starts at window x = 64, so column 10 is window x 74, in the red half, and column
    // 100 is window x 164, in the blue half. The + 2 picks the blue byte.
    EXPECT_EQ(copied[(10 * 128 + 10) * 4], 200);
    EXPECT_EQ(copied[(10 * 128 + 100) * 4 + 2], 200);
    // One texture name for every later frame.
    const uint32_t name = coreImageTextureID;
    coreImageEffects.SwitchToNextFilter();
    EXPECT_STREQ(CoreImageEffectsGetFilterMoodName(), "happy");
    CoreImageEffectsApplyFilter(64, 64, 128, 128);
    EXPECT_EQ(coreImageTextureID, name);
}

TEST_F(FrameMoodDrawingTest, AMoodIsDrawnOverItsRegionOnly)
{
    // The index is set directly instead of by stepping. At intensity 1 mood 7 has a scale of 10,
    // which gives the square size checked below.
    coreImageEffects.filterIndex = 7;  // pixelly
    coreImageEffects.SetFilterIntensity(1.0);
    DrawRamp();
    const std::vector<uint8_t> ramp = GLCanvas::Read();
    CoreImageEffectsApplyFilter(64, 64, 128, 128);
    const std::vector<uint8_t> pixelly = GLCanvas::Read();
    // Squares of 10 with a corner on the region's centre (window x 128): each
    // square takes the colour at its middle.
    for (int x = 128; x < 138; ++x)
        EXPECT_EQ(GLCanvas::Pixel(pixelly, x, 100)[1], GLCanvas::Pixel(ramp, 133, 100)[1]) << x;
    // Column 127 belongs to the square 118 to 127, whose middle is 123. Its green is about ten
    // levels below that of the square starting at 128, so the seam falls exactly on the centre.
    EXPECT_EQ(GLCanvas::Pixel(pixelly, 127, 100)[1], GLCanvas::Pixel(ramp, 123, 100)[1]);
    EXPECT_NE(GLCanvas::Pixel(pixelly, 127, 100)[1], GLCanvas::Pixel(pixelly, 128, 100)[1]);
    // Outside the region the frame is as drawn.
    EXPECT_EQ(GLCanvas::Pixel(pixelly, 130, 30)[1], GLCanvas::Pixel(ramp, 130, 30)[1]);
    // Row 30 lies outside the region's rows 64 to 191. Two neighbouring columns are compared
    // because a single one could match the ramp even if squares had been drawn there.
    EXPECT_EQ(GLCanvas::Pixel(pixelly, 131, 30)[1], GLCanvas::Pixel(ramp, 131, 30)[1]);

    coreImageEffects.filterIndex = 10;  // twisted
    // The canvas still shows the pixelly result, so the frame is drawn afresh before the next mood
    // reads it.
    DrawFrame();
    CoreImageEffectsApplyFilter(0, 0, 256, 256);
    const std::vector<uint8_t> twisted = GLCanvas::Read();
    EXPECT_TRUE(GLCanvas::WritePNG("frame-mood-twisted.png", twisted, GLCanvas::kSize, GLCanvas::kSize));
    // Turned near the centre (the edge no longer vertical), untouched in the corners.
    EXPECT_NE(GLCanvas::Pixel(twisted, 120, 160)[0], 200);
    // For a width of 256 the twist radius is 0.6 x 256 = 153.6, and this corner pixel is about 175
    // from the centre, so it keeps its red of 200.
    EXPECT_EQ(GLCanvas::Pixel(twisted, 4, 4)[0], 200);
}

} // namespace
