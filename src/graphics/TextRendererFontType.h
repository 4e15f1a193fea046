// The twelve texture fonts of the game and what the text renderer expects of
// their sprite sheets.
//
// Font sheet contract (what the data builder writes into "Fonts.orvx" and
// what TextRenderer reads; also what the tests build):
//
// * Sheet IDs. Font f has four 'SPRT' sheets, IDs 50000 + 4 f + k (k = 0..3),
//   sheet k holding character codes 64 k .. 64 k + 63. The mega font (5) is
//   the exception: it has only codes 32..127, codes 32..63 on sheet 50020 and
//   codes 64..127 on sheet 50021; its third and fourth sheet slots point at
//   50021 again, and 50022 / 50023 are not used. All 48 distinct sheets
//   (47 for the mega exception) must exist or the renderer refuses to start.
//
// * Glyph layout. Every sheet is a grid of 8 frames across and 8 down
//   (64 frames). Code c is frame c mod 64 of sheet c / 64: frames run left to
//   right along the top row of cells, then along the next row. Mega codes
//   32..63 are frames 0..31 of 50020 (its frames 32..63 stay blank) and codes
//   64..127 are frames 0..63 of 50021.
//
// * Cell size. Each cell is `textRendererCellWidths[f]` pixels wide and
//   `textRendererHeights[f]` pixels high, so a sheet is 8 cells by 8 cells.
//   Horizontal and vertical scale words are 1.0: one pixel is one screen unit.
//
// * Advances and placement. The renderer advances by the width table of
//   TextRenderer (TextRenderer::CharacterWidth(font, code), the values in
//   force once the renderer is initialized) and draws every glyph with its
//   cell centred on the middle of its advance. So the glyph's advance box is
//   the middle CharacterWidth(f, c) columns of its cell, starting at column
//   (cell width - advance) / 2 (rounded down); a glyph's ink should stay
//   within that box. A code whose advance is 0 should have a blank cell.
//
// * Vertical placement. The draw position's y is the vertical centre of the
//   cell. The baseline lies `textRendererAscents[f]` rows below the cell's
//   top row (row 0 of the stored sheet, which is drawn on the upper side),
//   except in the mini blue font, whose letters fill its cell from a
//   baseline on row 9; ink stays within the cell's rows.
//
// * Pixels. RGBA (pixel format 1, layout "RGBA"), colour premultiplied by
//   alpha. The renderer tints glyphs by multiplying with the text colour, so
//   the bold, large, medium, machine, micro and mega fonts are white
//   (R = G = B = A = coverage); the orvx and mini fonts carry their own colour
//   (blue 0.3, 0.6, 1; green 0.3, 1, 0.3; orange 1, 0.55, 0.1, each times
//   coverage), and callers usually draw them in white.
//
// * Codes are Mac Roman bytes 0..255; the sheet for codes 128..255 holds the
//   Mac Roman characters of those codes.
#pragma once

#include <cstdint>

enum TextRendererFontType : int32_t
{
    kBoldFont = 0,
    kLargeFont = 1,
    kMediumFont = 2,
    kMachineFont = 3,
    kMicroFont = 4,
    kMegaFont = 5,
    kOrvxBlueFont = 6,
    kOrvxGreenFont = 7,
    kOrvxOrangeFont = 8,
    kMiniBlueFont = 9,
    kMiniGreenFont = 10,
    kMiniOrangeFont = 11,
};

constexpr int kTextRendererFontCount = 12;
constexpr int kTextRendererSheetsPerFont = 4;
constexpr int kTextRendererGlyphsPerSheet = 64;
constexpr int kTextRendererSheetColumns = 8;
constexpr int kTextRendererSheetRows = 8;

constexpr uint32_t kFirstFontSheetID = 50000;
constexpr uint32_t kLastFontSheetID = 50047;

// The mega font has glyphs for these codes only.
constexpr uint8_t kMegaFirstCode = 32;
constexpr uint8_t kMegaLastCode = 127;

constexpr uint32_t textRendererResourceIDs[kTextRendererFontCount][kTextRendererSheetsPerFont] = {
    {50000, 50001, 50002, 50003}, {50004, 50005, 50006, 50007}, {50008, 50009, 50010, 50011},
    {50012, 50013, 50014, 50015}, {50016, 50017, 50018, 50019}, {50020, 50021, 50021, 50021},
    {50024, 50025, 50026, 50027}, {50028, 50029, 50030, 50031}, {50032, 50033, 50034, 50035},
    {50036, 50037, 50038, 50039}, {50040, 50041, 50042, 50043}, {50044, 50045, 50046, 50047},
};

constexpr int32_t boldFontHeight = 28, boldFontAscent = 23;
constexpr int32_t largeFontHeight = 28, largeFontAscent = 23;
constexpr int32_t mediumFontHeight = 18, mediumFontAscent = 11;
constexpr int32_t machineFontHeight = 18, machineFontAscent = 15;
constexpr int32_t microFontHeight = 6, microFontAscent = 5;
constexpr int32_t megaFontHeight = 74, megaFontAscent = 60;
constexpr int32_t orvxBlueFontHeight = 24, orvxBlueFontAscent = 10;
constexpr int32_t orvxGreenFontHeight = 24, orvxGreenFontAscent = 10;
constexpr int32_t orvxOrangeFontHeight = 24, orvxOrangeFontAscent = 10;
constexpr int32_t miniBlueFontHeight = 12, miniBlueFontAscent = 5;
constexpr int32_t miniGreenFontHeight = 12, miniGreenFontAscent = 5;
constexpr int32_t miniOrangeFontHeight = 12, miniOrangeFontAscent = 5;

// Line metrics by font type, for the layout code of the screens.
constexpr int32_t textRendererHeights[kTextRendererFontCount] = {
    boldFontHeight,     largeFontHeight,     mediumFontHeight,   machineFontHeight,
    microFontHeight,    megaFontHeight,      orvxBlueFontHeight, orvxGreenFontHeight,
    orvxOrangeFontHeight, miniBlueFontHeight, miniGreenFontHeight, miniOrangeFontHeight,
};
constexpr int32_t textRendererAscents[kTextRendererFontCount] = {
    boldFontAscent,     largeFontAscent,     mediumFontAscent,   machineFontAscent,
    microFontAscent,    megaFontAscent,      orvxBlueFontAscent, orvxGreenFontAscent,
    orvxOrangeFontAscent, miniBlueFontAscent, miniGreenFontAscent, miniOrangeFontAscent,
};

// Glyph cell width of each font's sheets in pixels: at least the widest
// advance of the codes the font draws.
constexpr int32_t textRendererCellWidths[kTextRendererFontCount] = {
    32, 32, 20, 20, 8, 64, 32, 32, 32, 16, 16, 16,
};

// The first sheet and frame of a code; false when the font has no glyph for it
// (mega codes outside 32..127).
constexpr bool TextRendererGlyphPosition(TextRendererFontType font, uint8_t code, int* sheet, int* frame)
{
    if (font == kMegaFont)
    {
        if (code < kMegaFirstCode || code > kMegaLastCode)
            return false;
        *sheet = code < 64 ? 0 : 1;
        *frame = code < 64 ? code - 32 : code - 64;
        return true;
    }
    *sheet = code / kTextRendererGlyphsPerSheet;
    *frame = code % kTextRendererGlyphsPerSheet;
    return true;
}
