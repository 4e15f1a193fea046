// Every piece of text the game shows: bitmap fonts whose glyphs are frames of
// sprite sheets (the sheet contract is in TextRendererFontType.h), laid out
// from left to right by per-font width tables and tinted through the sprite
// colour mode PlayFieldColorFade. Variants justify, rotate, shadow, outline
// and cut text to a maximum width.
//
// The renderer also holds the text blocks: paragraph texts broken into lines
// for a width once and drawn every frame (TextBlockLine.h has the line record
// and the inline tags). Blocks 0 to 3 have line stores.
//
// One instance, the global `textRenderer`, reached through
// `TextRenderer::textRenderer`. Initialize after the font sheets 50000-50047
// are loaded into the sprite manager; before that every draw does nothing and
// every width is 0. Drawing allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "QuadRuns.h"
#include "TextBlockLine.h"
#include "TextRendererFontType.h"
#include "ViewTransform.h"
#include "Trigonometry.h"

class SpriteImage;
class SpriteManager;

enum TextRendererJustification : int32_t
{
    kJustifyLeft = 0,   // the position is where the text starts
    kJustifyCenter = 1, // the start moves left by half the scaled width
    kJustifyRight = 2,  // the start moves left by the whole scaled width
};

enum TextRendererCoordinateType : int32_t
{
    kScreenCoordinates = 1,    // used as it stands
    kRelativeCoordinates = 2,  // the text origin is added
};

// Advance of each character code in unscaled screen units, per font. The
// large and mega tables get their metric values written over codes 32 and up
// by TextRenderer::Initialize.
using TextRendererWidthTable = std::array<double, 256>;
extern TextRendererWidthTable boldCharacterWidths, largeCharacterWidths, mediumCharacterWidths,
    machineCharacterWidths, microCharacterWidths, megaCharacterWidths, orvxBlueCharacterWidths,
    orvxGreenCharacterWidths, orvxOrangeCharacterWidths, miniBlueCharacterWidths,
    miniGreenCharacterWidths, miniOrangeCharacterWidths;
extern double* const textRendererCharacterWidths[kTextRendererFontCount];

// Colours of the block colour tags "<c0>" .. "<c9>": red, green, blue.
extern const double textRendererHelpTextColors[10][3];

class TextRenderer
{
public:
    static TextRenderer* textRenderer;

    static constexpr int kBlockSlots = 12;
    static constexpr uint32_t kBlockStores = 4;
    static constexpr int kLinesPerStore = 256;
    static constexpr int kMaxBlockLines = 255;
    // Buffer of the cut text of the constrained draw: text, "..." and terminator.
    static constexpr int kConstrainedBufferSize = 256;
    // Glyphs a batch holds before it draws what it has.
    static constexpr uint32_t kBatchGlyphs = 1024;
    // Where the application's 'TEXT' resources live (in the Resources folder).
    static constexpr const char* kTextResourceFileName = "Texts.orvx";
    static constexpr uint32_t kTextResourceType = 0x54455854; // 'TEXT'

    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool Initialize();

    // The advance of a code in the values in force once the renderer is
    // initialized; usable without a renderer (the data builder sizes glyphs by it).
    static double CharacterWidth(TextRendererFontType font, uint8_t code);

    // Unscaled width of the whole text (count < 0) or of its first count
    // characters (count > 0); 0 for count 0, no text, or before Initialize.
    double GetStringWidth(const char* text, TextRendererFontType font, int32_t count) const;

    void DrawTextString(const char* text, TextRendererFontType font, double x, double y,
                        TextRendererCoordinateType coordinateType, TextRendererJustification justification,
                        double red, double green, double blue, double fade, double scale);
    // The same at a world position, shown where the view puts it.
    void DrawPlayFieldText(const ViewTransform& view, const char* text, TextRendererFontType font, double x, double y,
                           TextRendererJustification justification, double red, double green, double blue,
                           double fade, double scale);
    // Between BeginBatch and EndBatch the glyphs of DrawTextString are
    // gathered, in order, and drawn at EndBatch in one vertex array draw per
    // run of one sheet: the picture of drawing them one by one, for a caller
    // that draws nothing but text in between (the other text variants draw
    // what the batch holds first). Without an initialized renderer the
    // glyphs are drawn one by one as ever.
    void BeginBatch();
    void EndBatch();
    void DrawTextStringAngled(const char* text, TextRendererFontType font, double x, double y, double angle,
                              TextRendererCoordinateType coordinateType,
                              TextRendererJustification justification, double red, double green,
                              double blue, double fade, double scale);
    void DrawTextStringWithShadow(const char* text, TextRendererFontType font, double x, double y,
                                  double shadowOffset, TextRendererCoordinateType coordinateType,
                                  TextRendererJustification justification, double red, double green,
                                  double blue, double fade, double scale);
    // Cuts the text with "..." to fit maxWidth (unscaled units); nothing below 25.
    void DrawTextStringWithShadowConstrained(const char* text, TextRendererFontType font, double x, double y,
                                             double maxWidth, double shadowOffset,
                                             TextRendererCoordinateType coordinateType,
                                             TextRendererJustification justification, double red,
                                             double green, double blue, double fade, double scale);
    void DrawBackgroundedText(const char* text, TextRendererFontType font, double x, double y,
                              TextRendererCoordinateType coordinateType, TextRendererJustification justification,
                              double red, double green, double blue, double fade, double scale);
    void DrawButtonTextInactive(const char* text, double x, double y, TextRendererFontType font,
                                TextRendererJustification justification, double scale, bool useColor,
                                double red, double green, double blue);
    void DrawButtonTextActive(const char* text, double x, double y, TextRendererFontType font,
                              TextRendererJustification justification, double scale, bool useColor, double red,
                              double green, double blue);
    void DrawButtonTextClicked(const char* text, double x, double y, TextRendererFontType font,
                               TextRendererJustification justification, double scale, bool useColor,
                               double red, double green, double blue);

    // Text blocks. The readers need an initialized renderer.
    bool ReadTextBlock(const char* text, TextRendererFontType font, double width);
    // From the application's 'TEXT' resource of that ID; false when there is none.
    bool ReadTextBlock(int16_t resourceID, TextRendererFontType font, double width);
    bool ReadScrollingTextBlock(uint32_t block, const char* text, double width, TextRendererFontType font,
                                int32_t* lineCount);
    void RenderTextBlock(double x, double y, double lineSpacing, double shadowOffset,
                         TextRendererJustification justification, double red, double green, double blue,
                         double fade, double scale);
    void RenderScrollingTextBlock(uint32_t block, double x, double top, double bottom, double lineHeight,
                                  double scrollPosition, double shadowOffset,
                                  TextRendererJustification justification, double red, double green,
                                  double blue, double fade, double scale, bool noScrolling);

    // A block's lines, for the screens and tests; null for a block without a store.
    const TextBlockLine* BlockLines(uint32_t block) const;
    int32_t BlockLineCount(uint32_t block) const;

    SpriteManager* spriteManager = nullptr;
    int32_t initialized = 0;
    SpriteImage* fontSheets[kTextRendererFontCount][kTextRendererSheetsPerFont] = {};
    int32_t blockLineCounts[kBlockSlots] = {};
    TextRendererFontType blockFonts[kBlockSlots] = {};
    TextBlockLine* blockLines[kBlockStores] = {};
    double textOriginX = 0.0, textOriginY = 0.0;
    Trigonometry trigonometry;

private:
    // The sheet and frame of a code; false when the font has no glyph for it.
    bool GlyphSheet(TextRendererFontType font, uint8_t code, SpriteImage** sheet, uint16_t* frame) const;
    // Calls `draw(sheet, frame, half width)` for each character of `text` that
    // the font has, in order; the half width is at `scale`.
    template <typename Draw>
    void DrawGlyphs(const char* text, TextRendererFontType font, double scale, Draw draw) const;
    void ApplyJustification(const char* text, TextRendererFontType font, TextRendererJustification justification,
                            double scale, double* x) const;
    void ApplyCoordinates(TextRendererCoordinateType coordinateType, double* x, double* y) const;
    void SetFontColor(TextRendererFontType font, double red, double green, double blue);
    void DrawButtonText(const char* text, double x, double y, TextRendererFontType font,
                        TextRendererJustification justification, double scale, const double* outline,
                        const double* label);
    bool BreakTextIntoBlock(uint32_t block, const char* text, uint32_t length, TextRendererFontType font,
                            double width);
    void DrawBlockLine(const TextBlockLine& line, double x, double y, double shadowOffset,
                       TextRendererJustification justification, double red, double green, double blue,
                       double fade, double scale);
    void FreeLineStores();
    // Adds one glyph, as SpriteImage::Draw in PlayFieldColorFade would draw it.
    void AddGlyph(SpriteImage* sheet, uint16_t frame, double x, double y, double scale, double fade);
    // Draws what the batch holds, the batch staying open.
    void FlushBatch();

    std::unique_ptr<OrderedQuadRuns> glyphRuns;
    bool batching = false;
};

extern TextRenderer textRenderer;
