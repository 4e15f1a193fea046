// Text layout measured on real renderings: the font sheets carry a 4 x 4
// marker at the centre of every glyph cell, so the centre of each drawn glyph
// can be found in the frame buffer.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GLCanvas.h"
#include "LogCapture.h"
#include "SavedGlobals.h"
#include "SpriteManager.h"
#include "TextRenderer.h"
#include "TextRendererFixture.h"
#include "ViewTransform.h"

namespace {

// Checks text measuring and drawing by rendering strings and reading the frame buffer back.
// InkClusters reduces the pixels to glyph centroids, ExpectCentres compares those with positions
// worked out from character widths, and single pixels are sampled where colour, fade, shadow or
// outline matters. A renderer has to be initialised with its font sheets before it can measure or
// lay out text, and GLCanvas::Begin precedes each rendering so that ink from the one before is not
// counted. The batch tests at the end use block glyphs instead of markers, because they compare
// whole pictures in which texts overlap.
struct Ink
{
    double x = 0, y = 0; // centroid in units (pixel centres at i + 0.5)
    double weight = 0;
};

// Ignores the alpha byte, so a pixel counts as ink as soon as its colour is not black. The cluster
// search therefore needs a black background: a grey one would join the columns into a single
// cluster.
double Brightness(const uint8_t* pixel)
{
    return pixel[0] + pixel[1] + pixel[2];
}

// Clusters of inked columns in a band of rows, left to right, each with its centroid.
std::vector<Ink> InkClusters(const std::vector<uint8_t>& pixels, int rowLow = 0, int rowHigh = GLCanvas::kSize,
                             bool vertical = false)
{
    // With vertical set the axes swap: a walks the screen rows from the bottom up and b the
    // columns, so a cluster's x is then a height on the screen and its y a column. In both cases
    // rowLow and rowHigh bound b, with rowHigh excluded.
    const int length = GLCanvas::kSize;
    // profile sums the brightness at each position along the text, which finds the gaps and
    // weights x; cross sums brightness times the position across the text, which gives y once it
    // is divided by the cluster's weight.
    std::vector<double> profile(length, 0.0), cross(length, 0.0), crossWeight(length, 0.0);
    for (int a = 0; a < length; ++a)
        for (int b = rowLow; b < rowHigh; ++b)
        {
            const int x = vertical ? b : a, y = vertical ? a : b;
            const double v = Brightness(GLCanvas::Pixel(pixels, x, y));
            profile[a] += v;
            cross[a] += v * (b + 0.5);
            crossWeight[a] += v;
        }
    std::vector<Ink> clusters;
    Ink current;
    double crossSum = 0;
    // Runs one step past the last position, where v counts as zero, so that a cluster touching the
    // edge is closed and stored too.
    for (int a = 0; a <= length; ++a)
    {
        const double v = a < length ? profile[a] : 0.0;
        if (v > 0.0)
        {
            // Partly covered edge pixels pull the centre by their share. A marker from 103.5 to
            // 107.5 has half-bright columns 103 and 107, and (0.5 * 103.5 + 104.5 + 105.5 + 106.5
            // + 0.5 * 107.5) / 4 = 105.5.
            current.x += v * (a + 0.5);
            current.weight += v;
            crossSum += cross[a];
        }
        else if (current.weight > 0.0)
        {
            // The weight is above zero in this branch, so both divisions are defined; further dark
            // columns after a stored cluster add no empty ones.
            current.x /= current.weight;
            current.y = crossSum / current.weight;
            clusters.push_back(current);
            current = Ink{};
            crossSum = 0;
        }
    }
    return clusters;
}

// A differing count ends this helper before the loop could index past the clusters, but the
// calling test carries on with its next statement.
void ExpectCentres(const std::vector<Ink>& clusters, const std::vector<double>& expected)
{
    ASSERT_EQ(clusters.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(clusters[i].x, expected[i], 0.3) << "glyph " << i;
}

using TextRendererTest = TextRendererFixture;

} // namespace

TEST(TextRendererWidths, TellingWidthsOfEveryFont)
{
    struct Row
    {
        uint8_t code;
        double widths[8]; // bold, large, medium, machine, micro, mega, orvx, mini
    };
    // Codes 0, 8, 13, 29 and 218 have no width in five of the columns, while micro, orvx and mini
    // still answer 6, 20 and 10 for them.
    const Row rows[] = {
        {32, {8, 8, 6, 5, 6, 18, 8, 4}},       {48, {11, 12, 7, 9, 6, 37, 20, 10}},
        {57, {11, 12, 7, 9, 6, 37, 20, 10}},   {65, {11, 11, 8, 9, 6, 34, 19, 10}},
        {73, {7, 6, 5, 5, 4, 18, 8, 4}},       {77, {16, 15, 11, 11, 8, 46, 26, 13}},
        {97, {10, 9, 6, 7, 6, 28, 17, 9}},     {105, {7, 5, 4, 5, 4, 11, 10, 5}},
        {0, {0, 0, 0, 0, 6, 0, 20, 10}},       {8, {0, 0, 0, 0, 6, 0, 20, 10}},
        {13, {0, 0, 0, 0, 6, 0, 20, 10}},      {29, {0, 0, 0, 0, 6, 0, 20, 10}},
        {218, {0, 0, 0, 0, 6, 0, 20, 10}},
    };
    // Lines up with the width columns. The three orvx colours must share one width, as must the
    // three mini colours; a font without colour variants is repeated to fill its places.
    const TextRendererFontType fonts[8][3] = {
        {kBoldFont, kBoldFont, kBoldFont},          {kLargeFont, kLargeFont, kLargeFont},
        {kMediumFont, kMediumFont, kMediumFont},    {kMachineFont, kMachineFont, kMachineFont},
        {kMicroFont, kMicroFont, kMicroFont},       {kMegaFont, kMegaFont, kMegaFont},
        {kOrvxBlueFont, kOrvxGreenFont, kOrvxOrangeFont}, {kMiniBlueFont, kMiniGreenFont, kMiniOrangeFont},
    };
    for (const Row& row : rows)
        for (int column = 0; column < 8; ++column)
            for (TextRendererFontType font : fonts[column])
                EXPECT_EQ(TextRenderer::CharacterWidth(font, row.code), row.widths[column])
                    << "font " << font << " code " << int(row.code);

    const struct
    {
        TextRendererFontType font;
        // Both bounds are inclusive. Where they are equal, as for micro, orvx and mini, the codes
        // from 128 up must share one width.
        double low, high;
    } highRanges[] = {{kBoldFont, 8, 26}, {kLargeFont, 8, 26}, {kMediumFont, 5, 17}, {kMachineFont, 5, 16},
                      {kMicroFont, 6, 6}, {kMegaFont, 20, 69}, {kOrvxBlueFont, 20, 20}, {kMiniBlueFont, 10, 10}};
    for (const auto& range : highRanges)
        for (int code = 128; code < 256; ++code)
        {
            // Its width is 0 in bold, large, medium, machine and mega, below their lower bounds;
            // the table above checks it instead.
            if (code == 218)
                continue;
            const double width = TextRenderer::CharacterWidth(range.font, static_cast<uint8_t>(code));
            EXPECT_GE(width, range.low) << "font " << range.font << " code " << code;
            EXPECT_LE(width, range.high) << "font " << range.font << " code " << code;
        }
    // Every glyph that is drawn fits its cell.
    for (int font = 0; font < kTextRendererFontCount; ++font)
        for (int code = 0; code < 256; ++code)
        {
            // Mega text is measured and drawn for codes 32 to 127, so a width its table gives
            // outside that range need not fit a cell.
            if (font == kMegaFont && (code < 32 || code > 127))
                continue;
            EXPECT_LE(TextRenderer::CharacterWidth(static_cast<TextRendererFontType>(font), static_cast<uint8_t>(code)),
                      textRendererCellWidths[font]);
        }
}

TEST(TextRendererWidths, NothingBeforeInitialisation)
{
    // Declared before the renderer and so destroyed after it, which leaves the restoring of the
    // global pointer until the renderer is gone.
    SavedGlobals saved(TextRenderer::textRenderer);
    TextRenderer idle;
    // Without initialisation the width is 0, although the same call on an initialised renderer
    // gives 22.
    EXPECT_EQ(idle.GetStringWidth("AB", kBoldFont, -1), 0.0);
    EXPECT_FALSE(idle.ReadTextBlock("text", kBoldFont, 100.0));
}

TEST(TextRendererInitialize, RefusesWhenAFontSheetIsMissing)
{
    SavedGlobals saved(SpriteManager::spriteManager, TextRenderer::textRenderer);
    SpriteManager manager;
    ASSERT_TRUE(manager.Initialize());
    ASSERT_TRUE(FontSheetBuilder::LoadSheets(&manager, FontSheetBuilder::GlyphStyle::kMarker));
    // The complete set is loaded first and one sheet is then taken away, so a refusal comes from
    // this gap and not from a failed load.
    ASSERT_TRUE(manager.DeleteSprite(50045, true));
    TextRenderer renderer;
    LogCapture log;
    EXPECT_FALSE(renderer.Initialize());
    EXPECT_EQ(renderer.initialized, 0);
    EXPECT_TRUE(log.Contains("There was a problem finding all the font images."));
}

TEST_F(TextRendererTest, StringWidths)
{
    // The last argument limits the number of characters: -1 takes the whole string, 0 takes none,
    // and 3 stops at the terminator of a string of two. A and B are 11 wide each, hence 22 for
    // both and 11 for one.
    EXPECT_EQ(renderer->GetStringWidth("AB", kBoldFont, -1), 22.0);
    EXPECT_EQ(renderer->GetStringWidth("AB", kBoldFont, 0), 0.0);
    EXPECT_EQ(renderer->GetStringWidth("AB", kBoldFont, 3), 22.0);
    EXPECT_EQ(renderer->GetStringWidth("AB", kBoldFont, 1), 11.0);
    EXPECT_EQ(renderer->GetStringWidth(nullptr, kBoldFont, -1), 0.0);
    // The mega font measures only codes 32..127.
    EXPECT_EQ(renderer->GetStringWidth("a\xC8" "a", kMegaFont, -1), 56.0);
    // The orvx and mini tables are equal across their colours.
    EXPECT_EQ(renderer->GetStringWidth("Orvx Saltra 2024", kOrvxBlueFont, -1),
              renderer->GetStringWidth("Orvx Saltra 2024", kOrvxOrangeFont, -1));
}

TEST_F(TextRendererTest, JustificationAndScalePlaceEveryGlyph)
{
    // Both letters are 11 wide, so the text is 22 long and each centre lies 5.5 into its letter.
    // Left starts at 100, giving 105.5 and 116.5; right starts at 100 - 22 = 78, giving 83.5 and
    // 94.5; centred starts at 89. Scale 2 doubles the advances before justifying: right then
    // starts at 100 - 44 = 56, giving 67 and 89.
    const struct
    {
        TextRendererJustification justification;
        double scale;
        std::vector<double> centres;
    } cases[] = {
        {kJustifyLeft, 1.0, {105.5, 116.5}},
        {kJustifyRight, 1.0, {83.5, 94.5}},
        {kJustifyCenter, 1.0, {94.5, 105.5}},
        {kJustifyLeft, 2.0, {111.0, 133.0}},
        {kJustifyRight, 2.0, {67.0, 89.0}},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(GLCanvas::Begin());
        renderer->DrawTextString("AB", kBoldFont, 100.0, 128.0, kScreenCoordinates, c.justification, 1, 1, 1, 0,
                                 c.scale);
        const std::vector<Ink> ink = InkClusters(GLCanvas::Read());
        SCOPED_TRACE(testing::Message() << "justification " << c.justification << " scale " << c.scale);
        ExpectCentres(ink, c.centres);
        // The y passed in is the vertical middle of the glyph cell, so a larger scale must not
        // move it.
        for (const Ink& glyph : ink)
            EXPECT_NEAR(glyph.y, 128.0, 0.3);
    }
}

TEST_F(TextRendererTest, MegaFontSkipsCodesWithoutGlyphs)
{
    ASSERT_TRUE(GLCanvas::Begin());
    // The code between the letters neither draws nor advances: the centres are 10 + 14 = 24 and 10
    // + 28 + 14 = 52.
    renderer->DrawTextString("a\xC8" "a", kMegaFont, 10.0, 128.0, kScreenCoordinates, kJustifyLeft, 1, 1, 1, 0, 1);
    ExpectCentres(InkClusters(GLCanvas::Read()), {24.0, 52.0});
}

TEST_F(TextRendererTest, CoordinateTypesMoveTheText)
{
    // Relative text moves by the text origin: 105.5 + 20 = 125.5 and 128 - 30 = 98. Play field
    // text moves by display position minus target: 105.5 - 500 + 430 = 35.5 and 128 - 300 + 250 =
    // 78. The text origin is set during all three cases, which also shows that screen and play
    // field text ignore it.
    ViewTransform view;
    view.shipTargetX = 500.0;
    view.shipTargetY = 300.0;
    view.shipTargetDisplayX = 430.0;
    view.shipTargetDisplayY = 250.0;
    renderer->textOriginX = 20.0;
    renderer->textOriginY = -30.0;
    const auto text = [&](TextRendererCoordinateType type) {
        // type is captured by value because the returned function runs after text has returned,
        // when a reference to the parameter would dangle.
        return [&, type] { renderer->DrawTextString("A", kBoldFont, 100.0, 128.0, type, kJustifyLeft, 1, 1, 1, 0, 1); };
    };
    const struct
    {
        const char* name;
        std::function<void()> draw;
        double x, y;
    } cases[] = {
        {"screen", text(kScreenCoordinates), 105.5, 128.0},
        {"relative", text(kRelativeCoordinates), 125.5, 98.0},
        {"play field",
         [&] { renderer->DrawPlayFieldText(view, "A", kBoldFont, 100.0, 128.0, kJustifyLeft, 1, 1, 1, 0, 1); }, 35.5,
         78.0},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(GLCanvas::Begin());
        c.draw();
        const std::vector<Ink> ink = InkClusters(GLCanvas::Read());
        ASSERT_EQ(ink.size(), 1u) << c.name;
        EXPECT_NEAR(ink[0].x, c.x, 0.3) << c.name;
        EXPECT_NEAR(ink[0].y, c.y, 0.3) << c.name;
    }
}

TEST_F(TextRendererTest, AngledTextRunsDownTheScreenAtAQuarterTurn)
{
    ASSERT_TRUE(GLCanvas::Begin());
    renderer->DrawTextStringAngled("AB", kBoldFont, 128.0, 200.0, M_PI / 2.0, kScreenCoordinates, kJustifyLeft, 1, 1,
                                   1, 0, 1);
    // Clusters are sought along the screen rows here, since the turned letters share the same
    // columns and would merge into one cluster otherwise.
    const std::vector<Ink> ink = InkClusters(GLCanvas::Read(), 0, GLCanvas::kSize, true);
    ASSERT_EQ(ink.size(), 2u);
    // Clusters run bottom to top: B lies below A.
    EXPECT_NEAR(ink[0].x, 200.0 - 16.5, 0.3);
    // A starts at height 200 and extends 11 downwards, so its centre is 5.5 below; B follows at 11
    // + 5.5 = 16.5 below. The y compared next is the screen column of the text.
    EXPECT_NEAR(ink[1].x, 200.0 - 5.5, 0.3);
    EXPECT_NEAR(ink[0].y, 128.0, 0.3);
}

TEST_F(TextRendererTest, FadeDimsTheGlyphs)
{
    ASSERT_TRUE(GLCanvas::Begin());
    renderer->DrawTextString("A", kBoldFont, 100.0, 128.0, kScreenCoordinates, kJustifyLeft, 1, 1, 1, 0.75, 1);
    // The marker's inner pixels are fully covered: a quarter of white.
    const std::vector<uint8_t> pixels = GLCanvas::Read();
    // The marker spans 103.5 to 107.5, so column 105 is clear of its half-covered edges. Fade 0.75
    // leaves 0.25 * 255, about 64.
    const uint8_t* pixel = GLCanvas::Pixel(pixels, 105, 128);
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(pixel[channel], 64, 2);
}

TEST_F(TextRendererTest, ShadowFallsRightAndDown)
{
    // The grey background is what makes a dark shadow visible; on black it could not be told from
    // nothing.
    ASSERT_TRUE(GLCanvas::Begin(0, 0, 0.5, 0.5, 0.5));
    renderer->DrawTextStringWithShadow("A", kBoldFont, 100.0, 128.0, 6.0, kScreenCoordinates, kJustifyLeft, 1, 1, 1,
                                       0, 1);
    const std::vector<uint8_t> pixels = GLCanvas::Read();
    EXPECT_GE(GLCanvas::Pixel(pixels, 105, 128)[0], 250);           // the glyph
    // An offset of 6 moves the marker from (105, 128) to (111, 122), as y grows upwards. The next
    // sample takes the opposite offset, so a shadow cast the wrong way would show there.
    EXPECT_NEAR(GLCanvas::Pixel(pixels, 111, 122)[0], 64, 3);       // its shadow halves the grey
    EXPECT_NEAR(GLCanvas::Pixel(pixels, 99, 134)[0], 128, 2);       // no shadow up and left
}

TEST_F(TextRendererTest, ConstrainedTextIsCutWithDots)
{
    const double kLeft = 10.0;
    struct Case
    {
        std::string text;
        double maxWidth;
        size_t glyphs; // expected glyph count; 0: nothing drawn
    };
    // 300 letters of width 16 make 4800 units against a maximum of 200, so the cut has to work for
    // text far beyond the space it may fill.
    const std::string tooWide(300, 'M'); // longer than the cut buffer
    const Case cases[] = {
        {"ABC", 24.0, 0},         // below the smallest maximum
        {"ABC", 33.0, 3},         // fits whole
        {"MMMMMMMMMM", 80.0, 0},  // cut: counted below
        {tooWide, 200.0, 0},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(GLCanvas::Begin());
        // The shadow offset of 0 puts the shadow right under its glyph, and on black it adds no
        // ink, so the clusters count letters and dots alone.
        renderer->DrawTextStringWithShadowConstrained(c.text.c_str(), kBoldFont, kLeft, 128.0, c.maxWidth, 0.0,
                                                      kScreenCoordinates, kJustifyLeft, 1, 1, 1, 0, 1);
        const std::vector<Ink> ink = InkClusters(GLCanvas::Read(), 120, 136);
        SCOPED_TRACE(c.text.substr(0, 12));
        // This test has to come first: a glyph count of 0 also marks the cases whose text is cut,
        // so the count alone cannot tell them from the undrawn one.
        if (c.maxWidth < 25.0)
        {
            EXPECT_TRUE(ink.empty());
            continue;
        }
        if (c.glyphs != 0)
        {
            EXPECT_EQ(ink.size(), c.glyphs);
            continue;
        }
        // As many capitals M as fit with the three dots within the maximum.
        const double dot = renderer->GetStringWidth(".", kBoldFont, -1);
        const double em = renderer->GetStringWidth("M", kBoldFont, -1);
        // Rounds down to whole letters after setting the three dots aside. With a maximum of 80
        // and letters of 16, fewer than five can stay.
        const size_t kept = static_cast<size_t>((c.maxWidth - 3 * dot) / em);
        ASSERT_EQ(ink.size(), kept + 3);
        const double end = kLeft + kept * em + 3 * dot;
        EXPECT_LE(end - kLeft, c.maxWidth);
        // Together with the check above this pins the cut from both sides: the text stays within
        // the maximum, and dropping one letter too many fails here.
        EXPECT_GT(end - kLeft + em, c.maxWidth); // one more would not fit
        EXPECT_NEAR(ink.back().x, end - dot / 2.0, 0.3); // the last dot's centre
    }
}

TEST_F(TextRendererTest, BackgroundedTextHasABlackOutline)
{
    ASSERT_TRUE(GLCanvas::Begin(0, 0, 0.5, 0.5, 0.5));
    renderer->DrawBackgroundedText("A", kBoldFont, 100.0, 128.0, kScreenCoordinates, kJustifyLeft, 1, 0, 0, 0, 1);
    const std::vector<uint8_t> pixels = GLCanvas::Read();
    // Full red with almost no green shows that the coloured glyph is drawn over its black copies,
    // not under them.
    const uint8_t* centre = GLCanvas::Pixel(pixels, 105, 128);
    EXPECT_GE(centre[0], 250);
    EXPECT_LE(centre[1], 2);
    // One unit beyond the glyph's top edge only the black copies reach.
    const uint8_t* edge = GLCanvas::Pixel(pixels, 107, 130);
    EXPECT_LE(edge[0], 2);
    // The marker ends at 107.5, so column 112 lies more than four units to its right and must keep
    // the background.
    EXPECT_NEAR(GLCanvas::Pixel(pixels, 112, 128)[1], 128, 2); // untouched grey further out
}

TEST_F(TextRendererTest, ButtonLooksByColour)
{
    enum Look { kInactive, kActive, kClicked };
    // The outline depends on the look alone: blue when active, red when clicked, none when
    // inactive. The flag replaces just the label colour, here by 0.2, 0.4 and 0.6, which are 51,
    // 102 and 153 in bytes.
    const struct
    {
        Look look;
        bool useColour;
        uint8_t label[3];
        bool outlineRed, outlineBlue;
    } cases[] = {
        {kInactive, false, {255, 255, 255}, false, false}, {kActive, false, {0, 255, 255}, false, true},
        {kClicked, false, {255, 191, 0}, true, false},     {kInactive, true, {51, 102, 153}, false, false},
        {kActive, true, {51, 102, 153}, false, true},      {kClicked, true, {51, 102, 153}, true, false},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(GLCanvas::Begin());
        // The three draw methods share one signature, so a single member pointer can stand for the
        // look and the call below is written once.
        void (TextRenderer::*draw)(const char*, double, double, TextRendererFontType, TextRendererJustification,
                                   double, bool, double, double, double) =
            c.look == kInactive ? &TextRenderer::DrawButtonTextInactive
            : c.look == kActive ? &TextRenderer::DrawButtonTextActive
                                : &TextRenderer::DrawButtonTextClicked;
        (renderer.get()->*draw)("A", 100.0, 128.0, kBoldFont, kJustifyLeft, 1.0, c.useColour, 0.2, 0.4, 0.6);
        const std::vector<uint8_t> pixels = GLCanvas::Read();
        SCOPED_TRACE(testing::Message() << "look " << c.look << " use colour " << c.useColour);
        const uint8_t* label = GLCanvas::Pixel(pixels, 105, 128);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(label[channel], c.label[channel], 2);
        // Right of the label only the outline copies shifted by +2 reach.
        const uint8_t* outline = GLCanvas::Pixel(pixels, 108, 128);
        // The marker ends at 107.5 and a copy shifted by 2 reaches 109.5, so column 108 shows
        // outline without label. The low green limit rules out the cyan and amber labels, which
        // both contain green.
        EXPECT_EQ(outline[0] > 8, c.outlineRed);
        EXPECT_EQ(outline[2] > 8, c.outlineBlue);
        EXPECT_LE(outline[1], 2);
    }
}

namespace {

// Glyphs of solid blocks, so that overlapping text blends over a large area.
class TextBatchTest : public TextRendererFixture
{
protected:
    TextBatchTest() : TextRendererFixture(FontSheetBuilder::GlyphStyle::kBlock) {}

    // Overlapping strings of several fonts, colours, fades and scales, a
    // turned and a shadowed one among them, and `lines` rows of a long
    // string (more glyphs than one batch holds when `lines` is large).
    void DrawScene(int lines) const
    {
        // The order of these draws matters: the texts overlap and are partly faded, so a batch
        // that reordered its glyphs would blend to different pixels.
        renderer->DrawTextString("Orvex", kBoldFont, 20.0, 200.0, kScreenCoordinates, kJustifyLeft, 1.0, 0.4, 0.2,
                                 0.0, 1.0);
        renderer->DrawTextString("Saltra", kLargeFont, 30.0, 196.0, kScreenCoordinates, kJustifyLeft, 0.2, 0.9, 0.5,
                                 0.3, 1.5);
        renderer->DrawTextStringAngled("turn", kBoldFont, 60.0, 190.0, 0.7, kScreenCoordinates, kJustifyLeft, 0.9,
                                       0.9, 0.1, 0.2, 1.0);
        renderer->DrawTextString("over", kBoldFont, 50.0, 180.0, kScreenCoordinates, kJustifyCenter, 0.1, 0.3, 1.0,
                                 0.5, 2.0);
        renderer->DrawTextStringWithShadow("shade", kLargeFont, 40.0, 170.0, 3.0, kScreenCoordinates, kJustifyLeft,
                                           1.0, 1.0, 1.0, 0.1, 1.0);
        renderer->DrawTextString("last", kBoldFont, 44.0, 172.0, kScreenCoordinates, kJustifyRight, 0.6, 0.2, 0.8,
                                 0.25, 1.0);
        // Each row adds 20 glyphs. The remainders keep the rows within the canvas however many
        // there are, and vary position, colour and fade so that neighbouring rows differ.
        for (int line = 0; line < lines; ++line)
            renderer->DrawTextString("0123456789ABCDEFGHIJ", kBoldFont, 2.0 + line % 7, 10.0 + line % 140,
                                     kScreenCoordinates, kJustifyLeft, 0.1 * (line % 10), 0.5, 1.0 - 0.1 * (line % 10),
                                     0.05 * (line % 5), 1.0);
    }
};

TEST_F(TextBatchTest, ABatchDrawsThePictureOfItsGlyphsDrawnOneByOne)
{
    // A few glyphs, and more than a batch holds (it draws in parts).
    for (const int lines : {1, static_cast<int>(TextRenderer::kBatchGlyphs / 20) + 7})
    {
        // Both passes start from the same clear colour; any difference in the pictures then comes
        // from batching.
        ASSERT_TRUE(GLCanvas::Begin(0, 0, 0.3, 0.35, 0.4));
        DrawScene(lines);
        // Read before the pixels are fetched, so that it is the colour left by the drawing itself.
        GLfloat oneByOneColour[4];
        glGetFloatv(GL_CURRENT_COLOR, oneByOneColour);
        const std::vector<uint8_t> oneByOne = GLCanvas::Read();

        ASSERT_TRUE(GLCanvas::Begin(0, 0, 0.3, 0.35, 0.4));
        renderer->BeginBatch();
        DrawScene(lines);
        renderer->EndBatch();
        GLfloat batchedColour[4];
        glGetFloatv(GL_CURRENT_COLOR, batchedColour);
        const std::vector<uint8_t> batched = GLCanvas::Read();

        ASSERT_EQ(batched.size(), oneByOne.size());
        int differing = 0, inked = 0;
        for (size_t i = 0; i < batched.size(); i += 4)
        {
            // Compared for exact equality in red, green and blue, without a tolerance: batching
            // may not change even the rounding of a blend.
            differing += batched[i] != oneByOne[i] || batched[i + 1] != oneByOne[i + 1] ||
                         batched[i + 2] != oneByOne[i + 2];
            // 77, 89 and 102 are the clear colour 0.3, 0.35 and 0.4 in bytes, so this counts
            // pixels the text has changed. Without it, two blank pictures would pass as equal.
            inked += oneByOne[i] != 77 || oneByOne[i + 1] != 89 || oneByOne[i + 2] != 102;
        }
        EXPECT_EQ(differing, 0) << lines << " lines";
        EXPECT_GT(inked, 2000) << "the scene drew too little to compare";
        // The colour the last glyph leaves current, as drawing it alone would.
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(batchedColour[k], oneByOneColour[k]);
    }
}

TEST_F(TextBatchTest, NothingIsLeftOverForTheNextDraw)
{
    // A batch ended draws what it held; text drawn after it is drawn at once.
    ASSERT_TRUE(GLCanvas::Begin());
    // An empty batch comes first, so that ending one without glyphs is covered and must leave a
    // following batch usable.
    renderer->BeginBatch();
    renderer->EndBatch();
    renderer->BeginBatch();
    renderer->DrawTextString("A", kBoldFont, 100.0, 128.0, kScreenCoordinates, kJustifyLeft, 1, 1, 1, 0, 1);
    renderer->EndBatch();
    renderer->DrawTextString("A", kBoldFont, 150.0, 128.0, kScreenCoordinates, kJustifyLeft, 1, 1, 1, 0, 1);
    // No batch is open at this point: the second text was drawn after the batch ended, and a
    // surplus EndBatch has to leave the picture as it is.
    renderer->EndBatch();
    const std::vector<uint8_t> pixels = GLCanvas::Read();
    EXPECT_GE(GLCanvas::Pixel(pixels, 105, 128)[0], 250);
    EXPECT_GE(GLCanvas::Pixel(pixels, 155, 128)[0], 250);
    // Lies between the two letters, which start at 100 and 150 and are 11 wide, so stray geometry
    // there would show.
    EXPECT_EQ(GLCanvas::Pixel(pixels, 128, 128)[0], 0);
}

} // namespace
