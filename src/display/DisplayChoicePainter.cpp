/*
 * Draws the display choice dialog, and other sets of the same controls, into a dialog window with
 * simple lines, points and rectangles. Paint fills the face, draws the miniature of the displays,
 * then each control and the key hints; PaintControls does the same for a caller's own array,
 * without miniature or hints. Both end with Present. Text goes through helpers that use the
 * window's font if it has one and the built-in bitmap font otherwise, so UseFace should run before
 * painting when the TrueType face is wanted.
 */
#include "DisplayChoicePainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "DisplayChoiceDialog.h"
#include "DisplayControl.h"
#include "GLUtilities.h"
#include "Logger.h"
#include "PlatformDialogWindow.h"
#include "PlatformFonts.h"

namespace {

struct Colour
{
    uint8_t red, green, blue;
};

// The miniature's colours (16-bit components cut to 8 bits).
constexpr Colour kBackground = {0x90, 0xC0, 0xF0};
constexpr Colour kUsable = {0x30, 0x70, 0xB0};
constexpr Colour kUsableSelected = {0x50, 0x90, 0xD0};
constexpr Colour kNotAccelerated = {0xC0, 0x20, 0x20};
constexpr Colour kNoDepth = {0xE0, 0x70, 0x00};
constexpr Colour kGameArea = {0x30, 0xE0, 0x30};
constexpr Colour kBlack = {0x00, 0x00, 0x00};
constexpr Colour kHighlight = {0x38, 0x75, 0xD7};
// The dialog's own face.
constexpr Colour kFace = {0xE4, 0xE4, 0xE4};
constexpr Colour kWhite = {0xFF, 0xFF, 0xFF};
constexpr Colour kText = {0x10, 0x10, 0x10};
constexpr Colour kInactive = {0x98, 0x98, 0x98};
constexpr Colour kFrame = {0x60, 0x60, 0x60};

constexpr int kCell = kBitmapFontCellWidth;
constexpr char kFacePattern[] = "DejaVu Sans:style=Book";
constexpr char kFaceFile[] = "DejaVuSans.ttf";
constexpr int kFacePixels = 12;
constexpr int kLineHeight = 12;

// The window keeps one current colour and the shape and text helpers draw in it, so a colour must
// be set before each change of ink.
void Use(platform::DialogWindow& window, const Colour& colour)
{
    window.SetColour(colour.red, colour.green, colour.blue);
}

// A rectangle with corners rounded to an ellipse of cornerWidth x cornerHeight.
void FillRoundRect(platform::DialogWindow& window, int left, int top, int right, int bottom, int cornerWidth,
                   int cornerHeight)
{
    // Drawn as one-pixel strips, each drawn in from both sides by the ellipse's inset at the
    // middle of that row. For a 12 x 12 corner the radius is 6, and the first five rows are inset
    // by 4, 2, 1, 1 and 0 pixels.
    const double rx = cornerWidth / 2.0, ry = cornerHeight / 2.0;
    for (int y = top; y < bottom; ++y)
    {
        int inset = 0;
        const double fromTop = y - top + 0.5, fromBottom = bottom - y - 0.5;
        const double edge = fromTop < fromBottom ? fromTop : fromBottom;
        if (ry > 0 && edge < ry)
        {
            const double dy = (ry - edge) / ry;
            inset = static_cast<int>(std::lround(rx * (1.0 - std::sqrt(1.0 - dy * dy))));
        }
        window.FillRect(left + inset, y, right - left - 2 * inset, 1);
    }
}

// Draws `pen` rings, each one pixel further in, with the corners as straight diagonals. Right and
// bottom are exclusive, as in FillRect, hence the -1.
void FrameRoundRect(platform::DialogWindow& window, int left, int top, int right, int bottom, int corner, int pen)
{
    for (int p = 0; p < pen; ++p)
    {
        const int l = left + p, t = top + p, r = right - 1 - p, b = bottom - 1 - p;
        // The cut shrinks with each ring to keep the diagonals parallel: corner 16 and pen 6 give
        // 8, 7, 6, 5, 4, 3. At 0 the corner is square.
        const int c = corner / 2 > p ? corner / 2 - p : 0;
        window.DrawLine(l + c, t, r - c, t);
        window.DrawLine(l + c, b, r - c, b);
        window.DrawLine(l, t + c, l, b - c);
        window.DrawLine(r, t + c, r, b - c);
        window.DrawLine(l, t + c, l + c, t);
        window.DrawLine(r - c, t, r, t + c);
        window.DrawLine(l, b - c, l + c, b);
        window.DrawLine(r - c, b, r, b - c);
    }
}

// Repeats the line once for each pixel of a pen x pen square. Pen 3 shifts it by -1 to 1 on both
// axes; pen 2 by -1 and 0, so an even pen leans up and left.
void ThickLine(platform::DialogWindow& window, int x1, int y1, int x2, int y2, int pen)
{
    for (int dx = 0; dx < pen; ++dx)
        for (int dy = 0; dy < pen; ++dy)
            window.DrawLine(x1 + dx - pen / 2, y1 + dy - pen / 2, x2 + dx - pen / 2, y2 + dy - pen / 2);
}

void FrameRect(platform::DialogWindow& window, int left, int top, int right, int bottom)
{
    window.DrawLine(left, top, right - 1, top);
    window.DrawLine(left, bottom - 1, right - 1, bottom - 1);
    window.DrawLine(left, top, left, bottom - 1);
    window.DrawLine(right - 1, top, right - 1, bottom - 1);
}

// Stops at the terminator or at `count`, whichever comes first, so callers may pass a count longer
// than the text and nothing past either limit is read.
size_t Length(const char* text, size_t count)
{
    size_t length = 0;
    while (length < count && text[length] != '\0')
        ++length;
    return length;
}

// Width in pixels of the first `count` characters of `text`.
int Width(const platform::DialogWindow& window, const char* text, size_t count)
{
    count = Length(text, count);
    if (window.HasFont())
        return window.TextWidth(text, count);
    return static_cast<int>(count) * kCell;
}

// Draws at most `count` characters on the line whose 8-pixel cell has its
// top-left at (x, y); the TrueType face's line box is centred on that cell.
void DrawText(platform::DialogWindow& window, int x, int y, const char* text, size_t count)
{
    count = Length(text, count);
    if (window.HasFont())
    {
        // The offset is negative for a face taller than the cell: a line height of 14 against 8
        // moves the text up by 3.
        window.DrawText(x, y + (kBitmapFontCellHeight - window.LineHeight()) / 2, text, count);
        return;
    }
    for (size_t i = 0; i < count; ++i, x += kCell)
    {
        // The cast keeps characters above 127 from becoming negative glyph numbers. A character
        // without a glyph draws nothing but still takes up its cell.
        const unsigned char* glyph = BitmapFontGlyph(static_cast<unsigned char>(text[i]));
        if (glyph == nullptr)
            continue;
        // Each glyph byte is one row, its highest bit the leftmost pixel.
        for (int row = 0; row < kBitmapFontCellHeight; ++row)
            for (int column = 0; column < kBitmapFontCellWidth; ++column)
                if ((glyph[row] & (0x80 >> column)) != 0)
                    window.DrawPoint(x + column, y + row);
    }
}

// The most characters of `text` that fit in `width` pixels.
size_t Fitting(const platform::DialogWindow& window, const char* text, int width)
{
    // Shortens from the end and measures the whole run again each time, since in a proportional
    // face the width does not follow from the count. Gives 0 if not even one character fits.
    size_t count = std::strlen(text);
    while (count > 0 && Width(window, text, count) > width)
        --count;
    return count;
}

// Text broken at blanks into lines that fit the width.
void DrawWrapped(platform::DialogWindow& window, int left, int top, int right, int bottom, const char* text)
{
    // A face taller than 12 pixels widens the line spacing so that lines do not overlap.
    const int lineHeight = window.HasFont() ? std::max(kLineHeight, window.LineHeight()) : kLineHeight;
    int y = top;
    while (*text != '\0' && y + kBitmapFontCellHeight <= bottom)
    {
        // Drops the blank at which the previous line was broken, which would otherwise indent this
        // one.
        while (*text == ' ')
            ++text;
        size_t length = Fitting(window, text, right - left);
        // Also the way out when only blanks were left or the column is too narrow for one
        // character; without it the loop would not advance.
        if (length == 0)
            break;
        // The fit ended inside a word, so go back to the last blank. If 10 characters of "Display
        // mode list" fit, the cut moves back to 7 and "mode list" is left for the next lines. A
        // word wider than the line has no such blank and is split where the fit ended.
        if (text[length] != '\0' && text[length] != ' ')
        {
            size_t cut = length;
            while (cut > 0 && text[cut] != ' ')
                --cut;
            if (cut > 0)
                length = cut;
        }
        DrawText(window, left, y, text, length);
        text += length;
        y += lineHeight;
    }
}

// Paints the displays in list order from rectangles already worked out in their records. Within a
// display the order matters: fill, selection frame and game area, then the black marks and outline
// on top.
void PaintMiniature(const DisplayControl& control, platform::DialogWindow& window)
{
    const MORect& area = control.dialog.miniatureArea;
    Use(window, kBackground);
    window.FillRect(area.left, area.top, area.right - area.left, area.bottom - area.top);
    for (uint32_t i = 0; i < control.listing.numberOfDisplays && i < kMaxDisplays; ++i)
    {
        const DisplayRecord& record = control.listing.displays[i];
        const int left = record.miniatureLeft, top = record.miniatureTop;
        const int right = record.miniatureRight, bottom = record.miniatureBottom;
        const bool selected = i == control.selectedDisplay;
        // The first true case wins: a display without acceleration shows that colour even when
        // selected, and one with neither 16 nor 32 bits shows its own.
        const Colour state = !record.accelerated                        ? kNotAccelerated
                             : (!record.has16Bit && !record.has32Bit) ? kNoDepth
                             : selected                                 ? kUsableSelected
                                                                        : kUsable;
        const bool main = i == control.listing.mainDisplay;
        if (main)
        {
            // The main display keeps a strip of ten rows in the background colour at its top. The
            // plain rectangle hides the lower part of the first rounded shape and stops 7 rows
            // above the bottom, so that only the second shape's lower corners, 6 rows high, show
            // as round.
            Use(window, kBackground);
            FillRoundRect(window, left, top, right, top + 24, 12, 12);
            Use(window, state);
            window.FillRect(left, top + 10, right - left, bottom - 7 - (top + 10));
            FillRoundRect(window, left, bottom - 24, right, bottom, 12, 12);
        }
        else
        {
            Use(window, state);
            FillRoundRect(window, left, top, right, bottom, 12, 12);
        }
        // The mode number is checked before it indexes the record's modes; a display without modes
        // gets no selection frame.
        if (selected && control.selectedMode < record.modeCount)
        {
            Use(window, kHighlight);
            // Starts 5 pixels outside and runs 6 pixels inward, so the innermost ring lies on the
            // display's own edge, where the outline is drawn later.
            FrameRoundRect(window, left - 2 - 3, top - 2 - 3, right + 2 + 3, bottom + 2 + 3, 16, 6);
            const DisplayModeRecord& mode = record.modes[control.selectedMode];
            const int width = right - left, height = bottom - top;
            // A mode with a zero side would divide by zero below.
            if (mode.width != 0 && mode.height != 0)
            {
                // The game's share of the mode, scaled to the miniature and centred. A game width
                // of 800 in a mode of 1600 on a miniature 100 wide gives 50, drawn 46 wide after
                // the 2-pixel margin on each side. The division is in doubles because integers
                // would give 0 here.
                const int gameWidth = static_cast<int>(static_cast<double>(control.chosenGameWidth) / mode.width * width);
                const int gameHeight =
                    static_cast<int>(static_cast<double>(control.chosenGameHeight) / mode.height * height);
                const int gameLeft = left + (width - gameWidth) / 2 + 2;
                const int gameTop = (height - gameHeight) / 2 + top + 2;
                Use(window, kGameArea);
                FillRoundRect(window, gameLeft, gameTop, gameLeft + gameWidth - 4, gameTop + gameHeight - 4, 16, 16);
            }
        }
        Use(window, kBlack);
        if (main)
            window.DrawLine(left + 1, top + 10, right - 1, top + 10);
        const int cx = record.centreX, cy = record.centreY;
        if (!record.accelerated)
        {
            // A cross for a display without acceleration.
            ThickLine(window, cx - 10, cy - 10, cx + 10, cy + 10, 3);
            ThickLine(window, cx - 10, cy + 10, cx + 10, cy - 10, 3);
        }
        else if (!record.has16Bit && !record.has32Bit)
        {
            // A long stroke and a dot below it, an exclamation mark, for a display that lacks both
            // depths.
            ThickLine(window, cx, cy - 10, cx, cy + 3, 3);
            ThickLine(window, cx, cy + 9, cx, cy + 10, 3);
        }
        FrameRoundRect(window, left, top, right, bottom, 12, 1);
    }
}

// Draws one control from its stored state and changes nothing in it. An inactive popup, check box
// or button is drawn in the grey ink, and `pressed` affects buttons alone.
void PaintControl(const ChoiceControl& control, bool focused, bool isDefault, bool pressed,
                  platform::DialogWindow& window)
{
    const Colour& ink = control.active ? kText : kInactive;
    // The top of a text cell centred in the control's height: for a popup from 32 to 52 and an
    // 8-pixel cell, 38.
    const int middle = (control.top + control.bottom - kBitmapFontCellHeight) / 2;
    switch (control.kind)
    {
    case ChoiceControlKind::staticText:
        Use(window, kText);
        DrawWrapped(window, control.left, control.top, control.right, control.bottom, control.text);
        break;
    case ChoiceControlKind::popup:
    {
        Use(window, ink);
        // The label sits above the popup, outside its rectangle, so a click on it does not reach
        // the popup.
        DrawText(window, control.left, control.top - 13, control.label, std::strlen(control.label));
        Use(window, control.active ? kWhite : kFace);
        window.FillRect(control.left, control.top, control.right - control.left, control.bottom - control.top);
        Use(window, kFrame);
        FrameRect(window, control.left, control.top, control.right, control.bottom);
        Use(window, ink);
        DrawText(window, control.left + 6, middle, "<", 1);
        DrawText(window, control.right - 14, middle, ">", 1);
        // Values count from 1 and items from 0. A value of 0, or one beyond the item count, leaves
        // the popup without text instead of reading outside the array.
        if (control.items != nullptr && control.value >= 1 && control.value <= control.itemCount)
        {
            const char* item = control.items[control.value - 1];
            // Starts 20 pixels in and is cut to leave 20 at the right, keeping clear of the two
            // arrows: a popup 384 wide has 344 for its item.
            DrawText(window, control.left + 20, middle, item, Fitting(window, item, control.right - control.left - 40));
        }
        break;
    }
    case ChoiceControlKind::checkbox:
    {
        const int box = 12, top = (control.top + control.bottom - box) / 2;
        Use(window, control.active ? kWhite : kFace);
        window.FillRect(control.left, top, box, box);
        Use(window, control.active ? kFrame : kInactive);
        FrameRect(window, control.left, top, control.left + box, top + box);
        if (control.value != 0)
        {
            Use(window, ink);
            // The tick is two strokes meeting near the bottom of the box.
            ThickLine(window, control.left + 3, top + 6, control.left + 5, top + 9, 2);
            ThickLine(window, control.left + 5, top + 9, control.left + 9, top + 3, 2);
        }
        Use(window, ink);
        DrawText(window, control.left + box + 8, middle, control.label, std::strlen(control.label));
        break;
    }
    case ChoiceControlKind::button:
    {
        Use(window, pressed ? kHighlight : kWhite);
        FillRoundRect(window, control.left, control.top, control.right, control.bottom, 8, 8);
        Use(window, kFrame);
        FrameRoundRect(window, control.left, control.top, control.right, control.bottom, 8, isDefault ? 2 : 1);
        Use(window, pressed ? kWhite : ink);
        // Measured in the face in use, so the label is centred with either font.
        const int width = Width(window, control.label, std::strlen(control.label));
        DrawText(window, (control.left + control.right - width) / 2, middle, control.label,
                 std::strlen(control.label));
        break;
    }
    // A drawing area gets nothing here, as Paint has already drawn the miniature.
    default:
        break;
    }
    if (focused)
    {
        // Drawn after the control and 3 pixels outside it, so it covers none of the control's own
        // picture.
        Use(window, kHighlight);
        FrameRect(window, control.left - 3, control.top - 3, control.right + 3, control.bottom + 3);
    }
}

} // namespace

// A false result still leaves the dialog usable, because the text helpers ask HasFont at each call
// and fall back to the bitmap glyphs.
bool DisplayChoicePainter::UseFace(platform::DialogWindow& window)
{
    const std::string path = platform::FindFontFile(kFacePattern, kFaceFile);
    if (window.UseFont(path.c_str(), kFacePixels))
        return true;
    // An empty failure text means the library itself opened, so the message names the font file
    // instead.
    if (const char* failure = platform::DialogWindow::FontLibraryFailure(); failure[0] != '\0')
        LOG_FORMAT("The font library could not be opened (%s); the dialog is drawn in the built-in face.", failure);
    else
        LOG_FORMAT("The font file %s could not be opened; the dialog is drawn in the built-in face.", kFaceFile);
    return false;
}

// Repaints the whole window each time. The dialog is const here, so clearing needsDrawing is left
// to the caller.
void DisplayChoicePainter::Paint(const DisplayControl& control, const DisplayChoiceDialog& dialog,
                                 platform::DialogWindow& window)
{
    TRACE_FUNCTION();
    Use(window, kFace);
    window.FillRect(0, 0, DisplayChoiceDialog::kWidth, DisplayChoiceDialog::kHeight);
    PaintMiniature(control, window);
    for (int i = 0; i < DisplayChoiceDialog::kControlCount; ++i)
    {
        const ChoiceControl& item = dialog.ControlAt(i);
        if (item.id != 0)
            PaintControl(item, item.id == dialog.focusedControl, item.id == DisplayChoiceDialog::kOKButton, false,
                         window);
    }
    Use(window, kInactive);
    static const char kHintMove[] = "Tab moves, Space toggles, arrows choose,";
    static const char kHintEnd[] = "Return confirms, Esc quits.";
    // The size less one leaves out the terminator. In the bitmap face the first hint's 40
    // characters end at 336, well before the Quit button at 504.
    DrawText(window, 16, 441, kHintMove, sizeof kHintMove - 1);
    DrawText(window, 16, 454, kHintEnd, sizeof kHintEnd - 1);
    window.Present();
}

// For controls held outside a DisplayChoiceDialog; `controls` must have at least `count` entries.
// No focus frame is drawn. Entries with id 0 are skipped, so passing 0 for either button marks
// none.
void DisplayChoicePainter::PaintControls(const ChoiceControl* controls, int count, int width, int height,
                                         int32_t defaultButton, int32_t pressedButton, platform::DialogWindow& window)
{
    Use(window, kFace);
    window.FillRect(0, 0, width, height);
    for (int i = 0; i < count; ++i)
    {
        const ChoiceControl& item = controls[i];
        if (item.id != 0)
            PaintControl(item, false, item.id == defaultButton, item.id == pressedButton, window);
    }
    window.Present();
}
