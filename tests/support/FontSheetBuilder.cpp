/*
 * Generates font sheets pixel by pixel instead of loading artwork. Adding and loading walk the
 * same font and sheet slots, and each slot becomes one record made by BuildSheet. For every sheet
 * pixel it works out the frame, turns that into a character code, decides whether the pixel is
 * inked in the chosen style, and writes the font's colour. Nothing is kept between calls, so the
 * same arguments give the same pixels.
 */
#include "FontSheetBuilder.h"

#include "ContainerBuilder.h"
#include "SpriteManager.h"
#include "SpriteRecord.h"
#include "SpriteRecordBuilder.h"
#include "TextRenderer.h"

namespace {

// Premultiplied ink colour of a font: white, or the orvx and mini fonts' own.
void InkColour(TextRendererFontType font, double coverage, uint8_t* pixel)
{
    // Coverage scales colour and alpha alike: a tone of 0.6 at full coverage gives 153 with alpha
    // 255, and zero coverage gives four zero bytes.
    double colour[3] = {1.0, 1.0, 1.0};
    const int tone = font >= kOrvxBlueFont ? (font - kOrvxBlueFont) % 3 : -1;
    static constexpr double kTones[3][3] = {{0.3, 0.6, 1.0}, {0.3, 1.0, 0.3}, {1.0, 0.55, 0.1}};
    if (tone >= 0)
        for (int i = 0; i < 3; ++i)
            colour[i] = kTones[tone][i];
    for (int i = 0; i < 3; ++i)
        pixel[i] = static_cast<uint8_t>(colour[i] * coverage * 255.0 + 0.5);
    pixel[3] = static_cast<uint8_t>(coverage * 255.0 + 0.5);
}

// Whether the block glyph of `code` inks the cell pixel (x, y).
bool BlockInk(TextRendererFontType font, int code, int x, int y)
{
    const int cellWidth = textRendererCellWidths[font];
    const int height = textRendererHeights[font];
    const int ascent = textRendererAscents[font];
    const int advance = static_cast<int>(TextRenderer::CharacterWidth(font, static_cast<uint8_t>(code)));
    // An advance of 3 leaves a single ink column after the spacing, and anything smaller leaves
    // none.
    if (advance < 3 || code == ' ')
        return false;
    // The advance box is centred in the cell. With a cell 16 wide and an advance of 10, left is 4
    // and right is 12, so ink covers columns 4 to 11 of a box spanning 3 to 12.
    const int left = (cellWidth - advance) / 2 + 1;
    const int right = left + advance - 2; // one column of space on each side
    int top = ascent - (ascent * 3) / 4;
    int bottom = ascent; // exclusive: the baseline row is the first below the ink
    // Ink normally fills the lower three quarters of the ascent, rows 2 to 7 for an ascent of 8.
    // Ascents below 4 would give fewer than three rows, so the whole cell height is used.
    if (bottom - top < 3)
    {
        top = 0;
        bottom = height;
    }
    if (x < left || x >= right || y < top || y >= bottom)
        return false;
    // A 3 x 5 grid of blocks, lit by the bits of a mix of the code.
    const int column = (x - left) * 3 / (right - left);
    const int row = (y - top) * 5 / (bottom - top);
    // The unsigned product wraps, which mixes the code's bits. The shift leaves 23 of them, and
    // the grid needs only bits 0 to 9: two columns in each of five rows.
    const uint32_t bits = (static_cast<uint32_t>(code) * 2654435761u) >> 9;
    if (column == 0)
        return true; // a stem keeps every glyph visible
    return ((bits >> (row * 2 + column - 1)) & 1u) != 0;
}

} // namespace

int FontSheetBuilder::CodeOfFrame(TextRendererFontType font, int sheet, int frame)
{
    // This font starts at the space: frames 0 to 31 of sheet 0 are codes 32 to 63 and its other
    // frames are blank. Sheet 1 goes on from code 64.
    if (font == kMegaFont)
    {
        if (sheet == 0)
            return frame < 32 ? frame + 32 : -1;
        return frame + 64;
    }
    return sheet * kTextRendererGlyphsPerSheet + frame;
}

std::vector<uint8_t> FontSheetBuilder::BuildSheet(TextRendererFontType font, int sheet, GlyphStyle style,
                                                  int byteOrder)
{
    const uint32_t cellWidth = static_cast<uint32_t>(textRendererCellWidths[font]);
    const uint32_t cellHeight = static_cast<uint32_t>(textRendererHeights[font]);
    SpriteRecordBuilder builder(byteOrder);
    builder.Name("Font sheet")
        .ResourceID(textRendererResourceIDs[font][sheet])
        .Format(SpriteRecord::kRGBA)
        .Size(cellWidth * kTextRendererSheetColumns, cellHeight * kTextRendererSheetRows)
        .Grid(kTextRendererSheetColumns, kTextRendererSheetRows)
        .Frames(0, kTextRendererGlyphsPerSheet - 1)
        .Pixels([=](uint32_t x, uint32_t y, uint8_t* pixel) {
            // Frames are numbered along each grid row, then row by row. The lambda captures by
            // value, so it holds its own copies of the font, sheet, style and cell size.
            const int frame = static_cast<int>((y / cellHeight) * kTextRendererSheetColumns + x / cellWidth);
            const int code = CodeOfFrame(font, sheet, frame);
            const int cx = static_cast<int>(x % cellWidth), cy = static_cast<int>(y % cellHeight);
            bool ink = false;
            if (code >= 0 && style == GlyphStyle::kMarker)
            {
                // In a cell 16 wide the square covers columns 6 to 9.
                const int midX = static_cast<int>(cellWidth / 2), midY = static_cast<int>(cellHeight / 2);
                ink = cx >= midX - 2 && cx < midX + 2 && cy >= midY - 2 && cy < midY + 2;
            }
            else if (code >= 0)
                ink = BlockInk(font, code, cx, cy);
            InkColour(font, ink ? 1.0 : 0.0, pixel);
        });
    return builder.Build();
}

void FontSheetBuilder::AddSheets(ContainerBuilder& container, GlyphStyle style)
{
    for (int font = 0; font < kTextRendererFontCount; ++font)
        for (int sheet = 0; sheet < kTextRendererSheetsPerFont; ++sheet)
        {
            // This font uses two sheet slots only; CodeOfFrame would give later slots the same
            // codes as sheet 1.
            if (font == kMegaFont && sheet > 1)
                continue;
            // The records take the container's byte order, whereas LoadSheets relies on
            // BuildSheet's host order default.
            container.Add(SpriteRecord::kResourceType, textRendererResourceIDs[font][sheet],
                          BuildSheet(static_cast<TextRendererFontType>(font), sheet, style, container.ByteOrder()),
                          "Font sheet");
        }
}

bool FontSheetBuilder::LoadSheets(SpriteManager* manager, GlyphStyle style)
{
    for (int font = 0; font < kTextRendererFontCount; ++font)
        for (int sheet = 0; sheet < kTextRendererSheetsPerFont; ++sheet)
        {
            if (font == kMegaFont && sheet > 1)
                continue;
            std::vector<uint8_t> record = BuildSheet(static_cast<TextRendererFontType>(font), sheet, style);
            // Loading stops at the first refused sheet, and those loaded before it are not removed
            // here.
            if (!manager->InitializeNewSpriteFromData(record.data(), static_cast<uint32_t>(record.size()),
                                                      textRendererResourceIDs[font][sheet]))
                return false;
        }
    return true;
}
