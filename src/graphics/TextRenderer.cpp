/*
 * Draws and measures text in bitmap fonts, whose glyphs are frames of sprite sheets fetched once
 * by Initialize. Screen text is justified, moved to its coordinate origin, coloured through its
 * sheets and sent out glyph by glyph, either at once or into a batch that keeps the drawing order.
 * Longer texts are first broken into stored lines, which the block renderers then draw as a fixed
 * or a scrolling column. Initialize must succeed before anything is drawn, and the width tables it
 * updates serve both measuring and drawing, so justified text lines up with its glyphs.
 */
#include "TextRenderer.h"

#include <GL/gl.h>

#include <cstring>
#include <new>

#include "Logger.h"
#include "MFile.h"
#include "MPath.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "PlayFieldTransform.h"
#include "SpriteImage.h"
#include "SpriteManager.h"

// This pointer is set to null before any constructor runs, so the global object defined next can
// register itself in it during start-up.
TextRenderer* TextRenderer::textRenderer = nullptr;
TextRenderer textRenderer;

namespace {

// ---------------------------------------------------------------------------
// Width tables. Printable ASCII widths follow the proportions of a common
// bold sans-serif (advance per 1000 units of the em), scaled per font and
// rounded; the values the interface art depends on most (space, digits, A, I,
// M, a, i) are pinned per font. Codes 128..255 take the width of a similar
// ASCII character, kept within the font's range for them.

constexpr int kProportions[95] = {
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278, // 32..47
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611, // 48..63
    975, 722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833, 722, 778, // 64..79
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 333, 278, 333, 584, 556, // 80..95
    333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611, 611, // 96..111
    611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584,      // 112..126
};

// The ASCII character whose width each Mac Roman code 128..255 takes.
constexpr char kHighLookalikes[129] =
    "AACENOUaaaaaaceeeeiiiinooooouuuu"  // 128..159
    "+ocSSoPBOOM'\"=WOm+==YudENnfaoOmo" // 160..191
    "?!-vf=A<>m AAOWm-M\"\"''+oyY/C<>nn" // 192..223
    "+.,\"MAEAEEIIIIOOOOUUUi''''''''''"; // 224..255

// The recipe for one font's width table. BuildWidths turns it into 256 advances at compile time.
struct FontWidthShape
{
    double size;     // scale of the proportions
    double tracking; // added to every printable advance
    int minimum;     // smallest printable advance
    // Used as they stand when a table is built pinned. A bold digit takes 11, where the
    // proportional rule gives 556 x 11.8 / 1000 + 2.5 = 9.06, rounded to 9.
    int space, digit, capitalA, capitalI, capitalM, smallA, smallI;
    int highLow, highHigh; // range of the codes 128..255
    int control;           // codes 0..31, 127 and the marks 8, 13, 29, 218
    bool fixedMicro;       // the nearly fixed-pitch micro font
};

// BuildWidths callers pick rows by position, so a new row must go at the end or every index below
// has to change with it.
constexpr FontWidthShape kShapes[8] = {
    {11.8, 2.5, 3, 8, 11, 11, 7, 16, 10, 7, 8, 26, 0, false},   // bold
    {18.0, 0.5, 3, 8, 12, 11, 6, 15, 9, 5, 8, 26, 0, false},    // large
    {12.5, 0.5, 2, 6, 7, 8, 5, 11, 6, 4, 5, 17, 0, false},      // medium
    {10.8, 2.0, 3, 5, 9, 9, 5, 11, 7, 5, 5, 16, 0, false},      // machine
    {0.0, 0.0, 4, 6, 6, 6, 4, 8, 6, 4, 6, 6, 6, true},          // micro
    {63.0, -6.5, 8, 18, 37, 34, 18, 46, 28, 11, 20, 69, 0, false}, // mega
    {28.8, 2.0, 4, 8, 20, 19, 8, 26, 17, 10, 20, 20, 20, false}, // orvx
    {14.4, 1.0, 2, 4, 10, 10, 4, 13, 9, 5, 10, 10, 10, false},  // mini
};

// Rounds halves away from zero by adding 0.5 to the magnitude and cutting the fraction off, in a
// form the compiler can evaluate for the constexpr tables.
constexpr int RoundToInt(double value)
{
    return value < 0 ? -static_cast<int>(-value + 0.5) : static_cast<int>(value + 0.5);
}

// The advance of a printable code (32..126) of a shape. `pinned` applies the
// pinned values; without them it is the plain proportional width.
constexpr int PrintableWidth(const FontWidthShape& shape, int code, bool pinned)
{
    // The micro font ignores both the proportions and the pins: M and W take 8, the narrow marks
    // and letters take 4 and the rest 6.
    if (shape.fixedMicro)
    {
        if (code == 'M' || code == 'W')
            return 8;
        constexpr const char* narrow = "!',.:;Iil|`";
        for (const char* p = narrow; *p != '\0'; ++p)
            if (*p == code)
                return 4;
        return 6;
    }
    if (pinned)
    {
        if (code == ' ')
            return shape.space;
        if (code >= '0' && code <= '9')
            return shape.digit;
        if (code == 'A')
            return shape.capitalA;
        if (code == 'I')
            return shape.capitalI;
        if (code == 'M')
            return shape.capitalM;
        if (code == 'a')
            return shape.smallA;
        if (code == 'i')
            return shape.smallI;
    }
    // The table starts at code 32, so a code outside 32..126 would read past it. Large 'A'
    // unpinned: 722 x 18 / 1000 + 0.5 = 13.496, which rounds to 13. The minimum stops negative
    // tracking, as in the mega font, from squeezing thin characters too far.
    const int width = RoundToInt(kProportions[code - 32] * shape.size / 1000.0 + shape.tracking);
    return width < shape.minimum ? shape.minimum : width;
}

// Codes fall into three groups: printable ones by the proportional or pinned rule, 128..255 by
// their lookalike, and the rest, with 218, at the control width.
constexpr TextRendererWidthTable BuildWidths(const FontWidthShape& shape, bool pinned)
{
    TextRendererWidthTable table{};
    for (int code = 0; code < 256; ++code)
    {
        int width = shape.control;
        if (code >= 32 && code <= 126)
            width = PrintableWidth(shape, code, pinned);
        else if (code >= 128 && code != 218)
        {
            // Lookalikes are measured with pins even in an unpinned table, then clamped. In the
            // bold font, code 213 looks like an apostrophe of width 5 and is raised to the font's
            // lower limit of 8.
            width = PrintableWidth(shape, static_cast<unsigned char>(kHighLookalikes[code - 128]), true);
            width = width < shape.highLow ? shape.highLow : (width > shape.highHigh ? shape.highHigh : width);
        }
        table[code] = width;
    }
    return table;
}

// The mega font draws code 127 as well; its advance is the space's.
constexpr TextRendererWidthTable BuildMegaWidths(bool pinned)
{
    TextRendererWidthTable table = BuildWidths(kShapes[5], pinned);
    table[127] = kShapes[5].space;
    return table;
}

// The metric widths Initialize writes over the built-in large and mega tables.
constexpr TextRendererWidthTable kLargeMetricWidths = BuildWidths(kShapes[1], true);
constexpr TextRendererWidthTable kMegaMetricWidths = BuildMegaWidths(true);
constexpr uint8_t kLargeMetricFirst = 32, kLargeMetricLast = 126;
constexpr uint8_t kMegaMetricFirst = 32, kMegaMetricLast = 127;
// Both CharacterWidth and Initialize leave this code at its built-in width, so they agree on it.
// It must be skipped in both or in neither.
constexpr uint8_t kMetricSkippedCode = 93;

// Guards each use of a font number as an array index; the private helpers below rely on their
// callers having checked it.
bool ValidFont(TextRendererFontType font)
{
    return font >= 0 && font < kTextRendererFontCount;
}

// The advance a code takes in a laid-out text: mega codes without a glyph take none.
double Advance(TextRendererFontType font, uint8_t code)
{
    if (font == kMegaFont && (code < kMegaFirstCode || code > kMegaLastCode))
        return 0.0;
    return textRendererCharacterWidths[font][code];
}

// Outline copies of the highlighted and pressed button looks.
constexpr double kButtonOutlineOffsets[8][2] = {
    {-2, -1}, {-2, +1}, {-1, +2}, {+1, +2}, {+2, +1}, {+2, -1}, {+1, -2}, {-1, -2},
};
// One unit along each diagonal. Like the button offsets, these are not multiplied by the text
// scale.
constexpr double kBackgroundOffsets[4][2] = {{-1, +1}, {+1, +1}, {+1, -1}, {-1, -1}};

// Its size counts the terminator, 4 bytes in all, and the shortening code relies on that both for
// room in its buffer and for ending the copied string.
constexpr char kEllipsis[] = "...";
constexpr uint8_t kCarriageReturn = 13;

} // namespace

// These tables are writable because Initialize replaces part of two of them: large and mega start
// without pins and get their metric widths there. The three orvx fonts share one shape and so have
// equal widths, and so do the three mini fonts.
TextRendererWidthTable boldCharacterWidths = BuildWidths(kShapes[0], true);
TextRendererWidthTable largeCharacterWidths = BuildWidths(kShapes[1], false);
TextRendererWidthTable mediumCharacterWidths = BuildWidths(kShapes[2], true);
TextRendererWidthTable machineCharacterWidths = BuildWidths(kShapes[3], true);
TextRendererWidthTable microCharacterWidths = BuildWidths(kShapes[4], true);
TextRendererWidthTable megaCharacterWidths = BuildMegaWidths(false);
TextRendererWidthTable orvxBlueCharacterWidths = BuildWidths(kShapes[6], true);
TextRendererWidthTable orvxGreenCharacterWidths = BuildWidths(kShapes[6], true);
TextRendererWidthTable orvxOrangeCharacterWidths = BuildWidths(kShapes[6], true);
TextRendererWidthTable miniBlueCharacterWidths = BuildWidths(kShapes[7], true);
TextRendererWidthTable miniGreenCharacterWidths = BuildWidths(kShapes[7], true);
TextRendererWidthTable miniOrangeCharacterWidths = BuildWidths(kShapes[7], true);

// Indexed by the font number, so the order of the rows must follow TextRendererFontType. It holds
// pointers rather than copies, so the widths Initialize writes show up here at once.
double* const textRendererCharacterWidths[kTextRendererFontCount] = {
    boldCharacterWidths.data(),      largeCharacterWidths.data(),      mediumCharacterWidths.data(),
    machineCharacterWidths.data(),   microCharacterWidths.data(),      megaCharacterWidths.data(),
    orvxBlueCharacterWidths.data(),  orvxGreenCharacterWidths.data(),  orvxOrangeCharacterWidths.data(),
    miniBlueCharacterWidths.data(),  miniGreenCharacterWidths.data(),  miniOrangeCharacterWidths.data(),
};

// One row per digit of the colour tag: "<c2>" selects the third row, yellow.
const double textRendererHelpTextColors[10][3] = {
    {1.0, 1.0, 1.0}, {0.4, 1.0, 1.0}, {1.0, 1.0, 0.0}, {1.0, 0.0, 1.0}, {1.0, 0.5, 0.0},
    {0.4, 0.7, 1.0}, {0.3, 1.0, 0.3}, {1.0, 0.8, 0.6}, {1.0, 0.0, 0.0}, {0.0, 0.0, 1.0},
};

// ---------------------------------------------------------------------------

TextRenderer::TextRenderer()
{
    textRenderer = this;
}

// The shared pointer is cleared only if it still names this object, since a renderer constructed
// later will have taken it over.
TextRenderer::~TextRenderer()
{
    FreeLineStores();
    initialized = 0;
    if (textRenderer == this)
        textRenderer = nullptr;
}

// Setting each pointer to null makes a second call harmless and lets the block methods recognise a
// missing store.
void TextRenderer::FreeLineStores()
{
    for (TextBlockLine*& store : blockLines)
    {
        delete[] store;
        store = nullptr;
    }
}

// Answers for the large and mega fonts with the metric widths even before Initialize has written
// them to the tables, so callers get the same value at any time.
double TextRenderer::CharacterWidth(TextRendererFontType font, uint8_t code)
{
    if (!ValidFont(font))
        return 0.0;
    if (font == kLargeFont && code >= kLargeMetricFirst && code <= kLargeMetricLast && code != kMetricSkippedCode)
        return kLargeMetricWidths[code];
    if (font == kMegaFont && code >= kMegaMetricFirst && code <= kMegaMetricLast && code != kMetricSkippedCode)
        return kMegaMetricWidths[code];
    return textRendererCharacterWidths[font][code];
}

// Can be called again: it drops the old line stores and counts first. The initialized flag is
// cleared at the start and set only at the very end, so after any failure the drawing and
// measuring calls do nothing.
bool TextRenderer::Initialize()
{
    TRACE_FUNCTION();
    // The sprite manager must exist by now, because without it no sheet can be found and the call
    // fails.
    spriteManager = SpriteManager::spriteManager;
    initialized = 0;
    FreeLineStores();
    for (int32_t& count : blockLineCounts)
        count = 0;

    for (int font = 0; font < kTextRendererFontCount; ++font)
    {
        for (int sheet = 0; sheet < kTextRendererSheetsPerFont; ++sheet)
        {
            SpriteImage* image = spriteManager != nullptr
                                     ? spriteManager->GetSpriteFromResourceID(textRendererResourceIDs[font][sheet])
                                     : nullptr;
            // A single absent sheet fails the whole call. SetFontColor depends on this, as it
            // writes to each sheet of a font without testing for null.
            if (image == nullptr)
            {
                LOG_MESSAGE("There was a problem finding all the font images.");
                TRACE_FAILURE();
                return false;
            }
            fontSheets[font][sheet] = image;
        }
    }

    // The glyph batch, made once: a screenful of overlay text; a longer
    // batch draws in parts, in order.
    if (!glyphRuns)
        glyphRuns = std::make_unique<OrderedQuadRuns>(kBatchGlyphs, [](uint32_t) {
            // The texture is multiplied by the vertex colour, and the source is added unweighted
            // while the background is scaled by one minus source alpha. AddGlyph therefore has to
            // supply colours already reduced by the fade.
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        });
    for (TextBlockLine*& store : blockLines)
    {
        store = new (std::nothrow) TextBlockLine[kLinesPerStore]();
        // The allocation reports failure with null instead of throwing, so the stores made so far
        // can be released and the failure returned in the usual way.
        if (store == nullptr)
        {
            FreeLineStores();
            TRACE_FAILURE();
            return false;
        }
    }

    // From here on measuring and drawing use the metric widths. Large 'A' changes from 13 to 11
    // and mega 'A' from 39 to 34.
    for (int code = kLargeMetricFirst; code <= kLargeMetricLast; ++code)
        if (code != kMetricSkippedCode)
            largeCharacterWidths[code] = kLargeMetricWidths[code];
    for (int code = kMegaMetricFirst; code <= kMegaMetricLast; ++code)
        if (code != kMetricSkippedCode)
            megaCharacterWidths[code] = kMegaMetricWidths[code];

    textOriginX = 0.0;
    textOriginY = 0.0;
    initialized = 1;
    return true;
}

// Returns the width before scaling, so callers multiply by their own scale. A negative count
// measures the whole string, and a positive one still stops at the terminator. Bold "Ai" gives 11
// + 7 = 18.
double TextRenderer::GetStringWidth(const char* text, TextRendererFontType font, int32_t count) const
{
    if (initialized == 0 || text == nullptr || count == 0 || !ValidFont(font))
        return 0.0;
    double width = 0.0;
    for (int32_t i = 0; text[i] != '\0' && (count < 0 || i < count); ++i)
        width += Advance(font, static_cast<uint8_t>(text[i]));
    return width;
}

// Finds the sheet and the frame that hold a character. The result is false when the font has no
// glyph for the code, and then the outputs must not be used.
bool TextRenderer::GlyphSheet(TextRendererFontType font, uint8_t code, SpriteImage** sheet, uint16_t* frame) const
{
    int sheetIndex = 0, frameIndex = 0;
    if (!TextRendererGlyphPosition(font, code, &sheetIndex, &frameIndex))
        return false;
    *sheet = fontSheets[font][sheetIndex];
    *frame = static_cast<uint16_t>(frameIndex);
    return *sheet != nullptr;
}

// Turns the anchor into the left edge of the text. With a width of 18, a scale of 2 and x at 100,
// centred text starts at 82 and right-justified text at 64.
void TextRenderer::ApplyJustification(const char* text, TextRendererFontType font,
                                      TextRendererJustification justification, double scale, double* x) const
{
    if (justification == kJustifyCenter)
        *x -= GetStringWidth(text, font, -1) * scale / 2.0;
    else if (justification == kJustifyRight)
        *x -= GetStringWidth(text, font, -1) * scale;
}

void TextRenderer::ApplyCoordinates(TextRendererCoordinateType coordinateType, double* x, double* y) const
{
    if (coordinateType == kRelativeCoordinates)
    {
        *x += textOriginX;
        *y += textOriginY;
    }
}

// The colour is stored in the sheets themselves, which all texts in this font share, so it has to
// be set again before each text is drawn.
void TextRenderer::SetFontColor(TextRendererFontType font, double red, double green, double blue)
{
    for (SpriteImage* sheet : fontSheets[font])
    {
        sheet->colorRed = red;
        sheet->colorGreen = green;
        sheet->colorBlue = blue;
    }
}

// Walks the string and hands each glyph to the callback with half its scaled advance, because
// sprites are placed by their centre. The callback owns the pen and must move it by twice that
// half. Characters without a glyph are skipped without a call, so the pen stays where it is.
template <typename Draw>
void TextRenderer::DrawGlyphs(const char* text, TextRendererFontType font, double scale, Draw draw) const
{
    for (const char* p = text; *p != '\0'; ++p)
    {
        const uint8_t code = static_cast<uint8_t>(*p);
        SpriteImage* sheet = nullptr;
        uint16_t frame = 0;
        if (!GlyphSheet(font, code, &sheet, &frame))
            continue;
        draw(sheet, frame, textRendererCharacterWidths[font][code] * scale / 2.0);
    }
}

void TextRenderer::DrawTextString(const char* text, TextRendererFontType font, double x, double y,
                                  TextRendererCoordinateType coordinateType,
                                  TextRendererJustification justification, double red, double green,
                                  double blue, double fade, double scale)
{
    if (initialized == 0 || text == nullptr || !ValidFont(font))
        return;
    ApplyJustification(text, font, justification, scale, &x);
    ApplyCoordinates(coordinateType, &x, &y);
    SetFontColor(font, red, green, blue);
    DrawGlyphs(text, font, scale, [&](SpriteImage* sheet, uint16_t frame, double half) {
        // The pen x moves from left edge to left edge. A bold 'A' at x = 10 and scale 1 is centred
        // at 15.5 and leaves the pen at 21.
        const double centre = x + half;
        if (batching)
            AddGlyph(sheet, frame, centre, y, scale, fade);
        else
            sheet->Draw(centre, y, frame, 0.0, scale, PlayFieldColorFade, fade);
        x = centre + half;
    });
}

void TextRenderer::DrawPlayFieldText(const ViewTransform& view, const char* text, TextRendererFontType font, double x,
                                     double y, TextRendererJustification justification, double red, double green,
                                     double blue, double fade, double scale)
{
    if (initialized == 0 || text == nullptr || !ValidFont(font))
        return;
    // Justified first and then moved by the view, as a screen text is
    // justified before its origin is added.
    ApplyJustification(text, font, justification, scale, &x);
    // Shifts the text so that a point at the ship target lands on the target's display position:
    // with the target at 1000 shown at 400, x = 1010 becomes 410. The view only moves the text and
    // does not scale it.
    x += view.shipTargetDisplayX - view.shipTargetX;
    y += view.shipTargetDisplayY - view.shipTargetY;
    // Passed on as left-justified screen text, because justification and position are already
    // worked out and must not be applied twice.
    DrawTextString(text, font, x, y, kScreenCoordinates, kJustifyLeft, red, green, blue, fade, scale);
}

// Until EndBatch, DrawTextString collects its glyphs instead of drawing them. If the renderer is
// not initialised, batching stays off and the calls keep their usual behaviour.
void TextRenderer::BeginBatch()
{
    batching = initialized != 0 && glyphRuns != nullptr;
    if (batching)
        glyphRuns->Clear();
}

void TextRenderer::EndBatch()
{
    // The flush must come first, since FlushBatch does nothing once batching is off.
    FlushBatch();
    batching = false;
}

// Does nothing outside a batch or when no glyphs are held, so the methods that draw at once can
// call it unconditionally. The batching test must stay first: it guarantees that glyphRuns exists.
void TextRenderer::FlushBatch()
{
    if (!batching || glyphRuns->QuadCount() == 0)
        return;
    glEnable(GL_BLEND);
    glMatrixMode(GL_MODELVIEW);
    glyphRuns->Draw();
}

// The colour is fixed per glyph when it is added, so recolouring the sheet for the next text
// leaves the glyphs already collected alone. White with a fade of 0.25 is stored as 0.75 in all
// four components.
void TextRenderer::AddGlyph(SpriteImage* sheet, uint16_t frame, double x, double y, double scale, double fade)
{
    float positions[8], textureCoordinates[8];
    sheet->QuadCorners(x, y, frame, 0.0, scale, scale, positions, textureCoordinates);
    // The colour PlayFieldColorFade gives the glyph.
    glyphRuns->Add(sheet->Texture(), 0, positions, textureCoordinates, static_cast<float>(sheet->colorRed - fade),
                   static_cast<float>(sheet->colorGreen - fade), static_cast<float>(sheet->colorBlue - fade),
                   static_cast<float>(1.0 - fade));
}

// Like DrawTextString, but the pen moves along a tilted baseline. Each step adds the cosine to x
// and subtracts the sine from y, so where the sine is 1 the text runs straight down.
void TextRenderer::DrawTextStringAngled(const char* text, TextRendererFontType font, double x, double y,
                                        double angle, TextRendererCoordinateType coordinateType,
                                        TextRendererJustification justification, double red, double green,
                                        double blue, double fade, double scale)
{
    if (initialized == 0 || text == nullptr || !ValidFont(font))
        return;
    // Drawn at once: what the batch holds goes first.
    FlushBatch();
    const double c = Trigonometry::Cos(angle);
    const double s = Trigonometry::Sin(angle);
    const double width = GetStringWidth(text, font, -1);
    if (justification == kJustifyCenter)
    {
        // Justification has to move back along the same tilted line, hence signs opposite to the
        // pen's. With cosine 0, sine 1, width 18 and scale 1, centred text starts 9 above y and
        // ends 9 below it.
        x -= width * scale * c / 2.0;
        y += width * scale * s / 2.0;
    }
    else if (justification == kJustifyRight)
    {
        x -= width * scale * c;
        y += width * scale * s;
    }
    ApplyCoordinates(coordinateType, &x, &y);
    SetFontColor(font, red, green, blue);
    DrawGlyphs(text, font, scale, [&](SpriteImage* sheet, uint16_t frame, double half) {
        const double centreX = x + half * c;
        const double centreY = y - half * s;
        sheet->Draw(centreX, centreY, frame, angle, scale, PlayFieldColorFade, fade);
        x = centreX + half * c;
        y = centreY - half * s;
    });
}

void TextRenderer::DrawTextStringWithShadow(const char* text, TextRendererFontType font, double x, double y,
                                            double shadowOffset, TextRendererCoordinateType coordinateType,
                                            TextRendererJustification justification, double red, double green,
                                            double blue, double fade, double scale)
{
    if (initialized == 0 || text == nullptr || !ValidFont(font))
        return;
    // Drawn at once: what the batch holds goes first.
    FlushBatch();
    ApplyJustification(text, font, justification, scale, &x);
    ApplyCoordinates(coordinateType, &x, &y);
    SetFontColor(font, red, green, blue);
    // The shadow weakens with the text: it is 0.5 at no fade, 0.25 at half fade and gone at full
    // fade.
    const double shadowIntensity = (1.0 - fade) * 0.5;
    DrawGlyphs(text, font, scale, [&](SpriteImage* sheet, uint16_t frame, double half) {
        const double centre = x + half;
        // The shadow goes down first so its own glyph covers it. With a positive offset it falls
        // to the right and below, where the next glyph is then drawn over it.
        sheet->Draw(centre + shadowOffset, y - shadowOffset, frame, 0.0, scale, PlayFieldShadow, shadowIntensity);
        sheet->Draw(centre, y, frame, 0.0, scale, PlayFieldColorFade, fade);
        x = centre + half;
    });
}

// Draws the text whole if it fits, otherwise cuts characters from its end and adds three dots. The
// limit is compared with the unscaled width, and below 25 nothing is drawn.
void TextRenderer::DrawTextStringWithShadowConstrained(const char* text, TextRendererFontType font, double x,
                                                       double y, double maxWidth, double shadowOffset,
                                                       TextRendererCoordinateType coordinateType,
                                                       TextRendererJustification justification, double red,
                                                       double green, double blue, double fade, double scale)
{
    if (initialized == 0 || text == nullptr || !ValidFont(font) || maxWidth < 25.0)
        return;
    if (GetStringWidth(text, font, -1) <= maxWidth)
    {
        DrawTextStringWithShadow(text, font, x, y, shadowOffset, coordinateType, justification, red, green, blue,
                                 fade, scale);
        return;
    }
    // The cut text lives in a fixed buffer that also holds the dots and the
    // terminator; widths never shrink as characters are added, so cutting a
    // longer text to the buffer keeps the fit.
    constexpr size_t kMaxKept = kConstrainedBufferSize - sizeof(kEllipsis);
    char buffer[kConstrainedBufferSize];
    const double ellipsisWidth = GetStringWidth(kEllipsis, font, 3);
    const size_t length = std::strlen(text);
    // The whole text is already known not to fit, so the search starts one character shorter.
    size_t kept = length > 0 ? length - 1 : 0;
    if (kept > kMaxKept)
        kept = kMaxKept;
    // Tries shorter and shorter beginnings until one fits together with the dots. Bold "AAAA" is
    // 44 wide and the dots 18: with a limit of 40, three letters need 51 and two need exactly 40,
    // giving "AA...". If not even one letter fits, the dots are drawn alone.
    for (; kept > 0; --kept)
        if (GetStringWidth(text, font, static_cast<int32_t>(kept)) + ellipsisWidth <= maxWidth)
            break;
    std::memcpy(buffer, text, kept);
    std::memcpy(buffer + kept, kEllipsis, sizeof(kEllipsis));
    DrawTextStringWithShadow(buffer, font, x, y, shadowOffset, coordinateType, justification, red, green, blue,
                             fade, scale);
}

// Four black copies, one unit out along each diagonal, form an edge behind the text. The coloured
// text must come last to lie on top.
void TextRenderer::DrawBackgroundedText(const char* text, TextRendererFontType font, double x, double y,
                                        TextRendererCoordinateType coordinateType,
                                        TextRendererJustification justification, double red, double green,
                                        double blue, double fade, double scale)
{
    for (const auto& offset : kBackgroundOffsets)
        DrawTextString(text, font, x + offset[0], y + offset[1], coordinateType, justification, 0.0, 0.0, 0.0,
                       fade, scale);
    DrawTextString(text, font, x, y, coordinateType, justification, red, green, blue, fade, scale);
}

// Shared by the three button looks. The outline has four values, red, green, blue and fade, and
// may be null for none; the label has three and is drawn last without any fade.
void TextRenderer::DrawButtonText(const char* text, double x, double y, TextRendererFontType font,
                                  TextRendererJustification justification, double scale, const double* outline,
                                  const double* label)
{
    if (outline != nullptr)
        for (const auto& offset : kButtonOutlineOffsets)
            DrawTextString(text, font, x + offset[0], y + offset[1], kScreenCoordinates, justification, outline[0],
                           outline[1], outline[2], outline[3], scale);
    DrawTextString(text, font, x, y, kScreenCoordinates, justification, label[0], label[1], label[2], 0.0, scale);
}

// In all three looks the caller's colour replaces only the label's default, while the outline
// keeps the colour of the button's state.
void TextRenderer::DrawButtonTextInactive(const char* text, double x, double y, TextRendererFontType font,
                                          TextRendererJustification justification, double scale, bool useColor,
                                          double red, double green, double blue)
{
    const double own[3] = {red, green, blue};
    static constexpr double kLabel[3] = {1.0, 1.0, 1.0};
    DrawButtonText(text, x, y, font, justification, scale, nullptr, useColor ? own : kLabel);
}

void TextRenderer::DrawButtonTextActive(const char* text, double x, double y, TextRendererFontType font,
                                        TextRendererJustification justification, double scale, bool useColor,
                                        double red, double green, double blue)
{
    const double own[3] = {red, green, blue};
    // A fade of 0.75 leaves each copy an alpha of 0.25, so the eight overlapping copies build up
    // to a soft glow.
    static constexpr double kOutline[4] = {0.0, 0.5, 1.0, 0.75};
    static constexpr double kLabel[3] = {0.0, 1.0, 1.0};
    DrawButtonText(text, x, y, font, justification, scale, kOutline, useColor ? own : kLabel);
}

void TextRenderer::DrawButtonTextClicked(const char* text, double x, double y, TextRendererFontType font,
                                         TextRendererJustification justification, double scale, bool useColor,
                                         double red, double green, double blue)
{
    const double own[3] = {red, green, blue};
    static constexpr double kOutline[4] = {1.0, 0.0, 0.0, 0.75};
    static constexpr double kLabel[3] = {1.0, 0.75, 0.0};
    DrawButtonText(text, x, y, font, justification, scale, kOutline, useColor ? own : kLabel);
}

// ---------------------------------------------------------------------------
// Text blocks

namespace {

// Reads the tags at `text[*position]` into the line; returns when a sequence
// is not a complete tag.
void ReadLineTags(const uint8_t* text, uint32_t length, uint32_t* position, TextBlockLine* line)
{
    // A letter's place in this string is its font number, so the order must match the first six
    // values of TextRendererFontType.
    static constexpr char kFontLetters[] = "BLMCRG";
    // Tags can follow one another, and a later one of the same kind wins. "<i3><fM>Hi" sets an
    // indent of 24 and the medium font and moves the position on by 8, to the "H".
    while (*position + 4 <= length)
    {
        const uint8_t* tag = text + *position;
        if (tag[0] != '<' || tag[3] != '>')
            return;
        const uint8_t value = tag[2];
        const bool digit = value >= '0' && value <= '9';
        if (tag[1] == 'i' && digit)
            line->indent = (value - '0') * 8.0;
        else if (tag[1] == 'c' && digit)
        {
            line->hasColour = 1;
            line->red = textRendererHelpTextColors[value - '0'][0];
            line->green = textRendererHelpTextColors[value - '0'][1];
            line->blue = textRendererHelpTextColors[value - '0'][2];
        }
        else if (tag[1] == 'f' && value != '\0' && std::strchr(kFontLetters, value) != nullptr)
            line->font = static_cast<TextRendererFontType>(std::strchr(kFontLetters, value) - kFontLetters);
        else
            return;
        *position += 4;
    }
}

bool IsBreak(uint8_t character)
{
    return character == ' ' || character == '-';
}

} // namespace

// Splits a text into the lines of one store, each no longer than the store's text buffer. The
// block number is not checked here, so callers must pass a valid one. Lines beyond kMaxBlockLines
// are dropped, and that limit must not exceed kLinesPerStore, because the store is indexed without
// a further test.
bool TextRenderer::BreakTextIntoBlock(uint32_t block, const char* text, uint32_t length, TextRendererFontType font,
                                      double width)
{
    TextBlockLine* lines = blockLines[block];
    if (lines == nullptr || !ValidFont(font))
        return false;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
    // A zero byte ends a text whatever its stated length.
    const void* zero = std::memchr(bytes, 0, length);
    if (zero != nullptr)
        length = static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - bytes);

    blockFonts[block] = font;
    int32_t count = 0;
    uint32_t position = 0;
    bool continuation = false;
    while (count < kMaxBlockLines && position < length)
    {
        TextBlockLine& line = lines[count];
        // Stores are reused from text to text, so the old indent, colour and characters have to be
        // wiped.
        line = TextBlockLine{};
        line.font = font;
        ReadLineTags(bytes, length, &position, &line);
        // A line that carries on after a cut at a space or hyphen looks like the one above it.
        // This replaces whatever tags were just read at its start.
        if (continuation && count > 0)
        {
            const TextBlockLine& previous = lines[count - 1];
            line.indent = previous.indent;
            line.font = previous.font;
            line.hasColour = previous.hasColour;
            if (previous.hasColour != 0)
            {
                line.red = previous.red;
                line.green = previous.green;
                line.blue = previous.blue;
            }
        }

        // Measure: the first n whose width exceeds the room, or the end of the
        // paragraph. A line also ends when its store is full, which cuts it
        // like a line that grew too wide.
        const double room = width - line.indent;
        // If the indent is wider than the block, the room is negative and the measuring loop below
        // ends at once with no characters: width 20 with an indent of 24 leaves -4.
        const uint32_t available = length - position;
        uint32_t n = 0;
        double measured = 0.0;
        while (n < available && bytes[position + n] != kCarriageReturn && !(measured > room) &&
               n < static_cast<uint32_t>(TextBlockLine::kMaxCharacters))
        {
            measured += Advance(line.font, bytes[position + n]);
            ++n;
        }
        // Only a line that was cut short needs a break point; one that reached a carriage return
        // or the end of the text is kept whole. Bold "AA AA" in a room of 40 measures 11, 22, 30,
        // 41 and stops at four characters; the search back finds the space at 2, so "AA" stays and
        // the other "AA" moves down.
        if (n >= 2 && n < available && bytes[position + n] != kCarriageReturn)
        {
            bool hasBreak = false;
            for (uint32_t i = 0; i < n && !hasBreak; ++i)
                hasBreak = IsBreak(bytes[position + i]);
            if (hasBreak)
            {
                uint32_t breakAt = n;
                while (breakAt > 0 && !IsBreak(bytes[position + breakAt]))
                    --breakAt;
                // A break only at the line's first character would leave the
                // line empty and the text where it was: cut mid-word instead.
                if (breakAt > 0)
                {
                    // The break character itself is left for the next line. A space is skipped
                    // there, while a hyphen becomes that line's first character.
                    n = breakAt;
                    continuation = true;
                }
            }
        }
        // Room for not even one character: take one anyway so the text moves on.
        if (n == 0 && position < length && bytes[position] != kCarriageReturn)
            n = 1;

        // The measuring loop holds n to 511 at most, so the terminator still fits in the 512-byte
        // buffer.
        std::memcpy(line.text, bytes + position, n);
        line.text[n] = '\0';
        line.hasText = n > 0 ? 1 : 0;
        position += n;
        // Takes a single return, so two in a row produce an empty line, which the renderers leave
        // as a gap.
        if (position < length && bytes[position] == kCarriageReturn)
        {
            ++position;
            continuation = false;
        }
        // This also drops spaces at the start of a new paragraph; indentation there has to come
        // from a tag.
        while (position < length && bytes[position] == ' ')
            ++position;
        ++count;
    }
    blockLineCounts[block] = count;
    return true;
}

// Fills store 0, the one RenderTextBlock draws. A scrolling text read into block 0 replaces it,
// and the reverse.
bool TextRenderer::ReadTextBlock(const char* text, TextRendererFontType font, double width)
{
    if (initialized == 0 || text == nullptr)
        return false;
    return BreakTextIntoBlock(0, text, static_cast<uint32_t>(std::strlen(text)), font, width);
}

bool TextRenderer::ReadTextBlock(int16_t resourceID, TextRendererFontType font, double width)
{
    TRACE_FUNCTION();
    if (initialized == 0)
    {
        TRACE_FAILURE();
        return false;
    }
    // Opening a container sets the process-wide byte order to the file's; the
    // text needs no conversion, so the order of whatever is being read around
    // this call is put back.
    const auto savedOrder = MFile::currentEndianness;
    MResource* resource = nullptr;
    {
        MPath folder;
        MResourceFile file;
        if (folder.InitializePathToResourcesDirectory() && file.OpenResourceFile(&folder, kTextResourceFileName))
        {
            resource = file.GetResource(kTextResourceType, resourceID);
            file.CloseResourceFile();
        }
    }
    // Restored only after the inner scope has closed and destroyed the container, so nothing done
    // while releasing it can change the order again.
    MFile::currentEndianness = savedOrder;
    if (resource == nullptr)
    {
        TRACE_FAILURE();
        return false;
    }
    // The length is passed along because a resource need not end in a zero byte. The characters
    // are copied into the lines, so the resource can be deleted straight afterwards.
    const bool read = BreakTextIntoBlock(0, reinterpret_cast<const char*>(resource->GetResourceDataPointer()),
                                         resource->GetResourceLength(), font, width);
    delete resource;
    if (!read)
        TRACE_FAILURE();
    return read;
}

// On failure the caller's line count is left untouched.
bool TextRenderer::ReadScrollingTextBlock(uint32_t block, const char* text, double width, TextRendererFontType font,
                                          int32_t* lineCount)
{
    if (initialized == 0 || block >= kBlockStores || text == nullptr)
        return false;
    if (!BreakTextIntoBlock(block, text, static_cast<uint32_t>(std::strlen(text)), font, width))
        return false;
    if (lineCount != nullptr)
        *lineCount = blockLineCounts[block];
    return true;
}

// Null for an unknown block, and also before Initialize has made the stores.
const TextBlockLine* TextRenderer::BlockLines(uint32_t block) const
{
    return block < kBlockStores ? blockLines[block] : nullptr;
}

int32_t TextRenderer::BlockLineCount(uint32_t block) const
{
    return block < static_cast<uint32_t>(kBlockSlots) ? blockLineCounts[block] : 0;
}

// A colour tag on the line overrides the caller's colour, and the indent is added without scaling.
void TextRenderer::DrawBlockLine(const TextBlockLine& line, double x, double y, double shadowOffset,
                                 TextRendererJustification justification, double red, double green, double blue,
                                 double fade, double scale)
{
    if (line.hasColour != 0)
    {
        red = line.red;
        green = line.green;
        blue = line.blue;
    }
    // An offset of exactly zero takes the plain path, which can be batched. Any other offset
    // flushes the batch and draws at once.
    if (shadowOffset == 0.0)
        DrawTextString(line.text, line.font, x + line.indent, y, kScreenCoordinates, justification, red, green, blue,
                       fade, scale);
    else
        DrawTextStringWithShadow(line.text, line.font, x + line.indent, y, shadowOffset, kScreenCoordinates,
                                 justification, red, green, blue, fade, scale);
}

void TextRenderer::RenderTextBlock(double x, double y, double lineSpacing, double shadowOffset,
                                   TextRendererJustification justification, double red, double green, double blue,
                                   double fade, double scale)
{
    if (initialized == 0 || blockLines[0] == nullptr)
        return;
    for (int32_t i = 0; i < blockLineCounts[0]; ++i)
    {
        const TextBlockLine& line = blockLines[0][i];
        if (line.hasText != 0)
            DrawBlockLine(line, x, y, shadowOffset, justification, red, green, blue, fade, scale);
        // Empty lines move y down as well, so blank lines in the text keep their height. With a
        // spacing of 14 the lines lie at y, y - 14, y - 28 and so on.
        y -= lineSpacing;
    }
}

// Draws the part of a block that shows between top and bottom, with y growing upwards. Scroll
// position 0 puts the first line at the bottom edge, and 1 has moved the last line out past the
// top. Lines fade near both edges.
void TextRenderer::RenderScrollingTextBlock(uint32_t block, double x, double top, double bottom, double lineHeight,
                                            double scrollPosition, double shadowOffset,
                                            TextRendererJustification justification, double red, double green,
                                            double blue, double fade, double scale, bool noScrolling)
{
    // Lines need a positive height: the window arithmetic divides by it.
    if (initialized == 0 || block >= kBlockStores || blockLines[block] == nullptr || !(lineHeight > 0.0))
        return;
    const double h = lineHeight;
    const int32_t n = blockLineCounts[block];
    const double s = scrollPosition < 0.0 ? 0.0 : (scrollPosition > 1.0 ? 1.0 : scrollPosition);
    const double floor = bottom + h;
    const double total = n * h;
    double start = floor + s * (total + top - floor);
    int32_t first = 0, last = n - 1;
    // Works out the visible lines instead of testing each one. In the example first is 65 / 10,
    // cut to 6, and last is 145 / 10, cut to 14.
    if (start > top - h)
        first = static_cast<int32_t>((h + start - top) / h);
    if (start - total < floor)
        last = static_cast<int32_t>((start - floor) / h);
    // A text that fits needs no scrolling, so it hangs from the top with all its lines and no
    // fading at the edges. The same happens on request, even for a text longer than the window.
    const bool fixed = noScrolling || n <= (top - bottom) / h;
    if (fixed)
    {
        start = top;
        first = 0;
        last = n - 1;
    }
    if (first < 0)
        first = 0;
    // At position 1 first can lie beyond last, and then the loop draws nothing. An empty block
    // ends the same way, with last at -1.
    if (last > n - 1)
        last = n - 1;
    for (int32_t i = first; i <= last; ++i)
    {
        const TextBlockLine& line = blockLines[block][i];
        if (line.hasText == 0)
            continue;
        const double lineY = start - i * h;
        double edge = 0.0;
        if (!fixed)
        {
            if (top - h < lineY && lineY < top)
                edge = (lineY - (top - h)) / h;
            else if (floor < lineY && lineY < floor + h)
                edge = 1.0 - (lineY - floor) / h;
        }
        // Glyphs are placed by their centre, so the text goes half a line below the line's top
        // edge. The edge share covers what the caller's fade leaves over: a fade of 0.2 with an
        // edge of 0.5 gives 0.6, and the sum cannot pass 1 for a fade between 0 and 1.
        DrawBlockLine(line, x, lineY - h / 2.0, shadowOffset, justification, red, green, blue,
                      edge * (1.0 - fade) + fade, scale);
    }
}
