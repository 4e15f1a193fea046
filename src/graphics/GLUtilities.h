// Free immediate-mode drawing helpers that belong to no class: untextured
// filled shapes, transparent black erasing quads, a bitmap font in display
// lists, the window copy, error reporting and a few placeholders.
//
// The shape functions switch 2D texturing off, draw in the current context
// and projection (game units), and switch 2D texturing on again. Colours are
// premultiplied by alpha.
#pragma once

#include <cstdint>

#include "PlatformGLContext.h"

class MWindow;

// The current projection times model-view matrix, column-major (element of
// row r, column c at [c * 4 + r]): what takes a point drawn now to clip
// space. Without a current context the product of two identities.
void CurrentClipMatrix(double matrix[16]);

// Where the model-view and projection matrices (column-major, as OpenGL
// hands them out) and the viewport put the point (x, y, 0) in window
// coordinates; false behind the eye. `depth`, when given, gets the point's
// normalised depth (inside the depth range from -1 to 1).
bool WindowPoint(const double (&modelView)[16], const double (&projection)[16], const int (&viewport)[4], double x,
                 double y, double* windowX, double* windowY, double* depth = nullptr);

// A rectangle in the old platform's order and width (top, left, bottom, right).
struct Rect
{
    int16_t top = 0, left = 0, bottom = 0, right = 0;
};

// One quad (x1, y1), (x2, y1), (x2, y2), (x1, y2). Alpha above 0 blends with
// GL_ONE, GL_ONE_MINUS_SRC_ALPHA; alpha 0 or less draws opaque. Blending is
// off afterwards either way.
void FillRectangle(double x1, double y1, double x2, double y2, double red, double green, double blue, double alpha);
void FillTriangle(double x1, double y1, double x2, double y2, double x3, double y3, double red, double green,
                  double blue, double alpha);
// Transparent black quads; the blending state is left as it is.
void EraseRectangle(double x, double y, double width, double height);
void EraseRectangle(const Rect& rectangle);
// Erases the fixed area from (0, 0) to (275, 215).
void ClearScreen();

// The bitmap font: 256 display lists, one per character code, each drawing its
// glyph at the current raster position and advancing it. Every family and
// style draws the built-in 8 x 8 ASCII face (codes without a glyph advance
// only). Returns the first list, or 0 when no lists could be made (no
// context, a size of 0 or less) with none left reserved.
uint32_t BuildFontGL(platform::PlatformGLContext* context, int16_t fontFamily, uint8_t style, int16_t size);
// Calls the list of every character: a length-prefixed and a zero-terminated text.
void DrawPStringGL(const unsigned char* text, uint32_t listBase);
void DrawCStringGL(const char* text, uint32_t listBase);
void DeleteFontGL(uint32_t listBase);
// Width and height of the built-in glyph cell in pixels, and its advance.
constexpr int kBitmapFontCellWidth = 8;
constexpr int kBitmapFontCellHeight = 8;
// The built-in glyph of a character: kBitmapFontCellHeight rows from the top,
// the leftmost pixel in the high bit; null for a code without a glyph.
const unsigned char* BitmapFontGlyph(unsigned char code);

// Reads the last drawn frame of the game area from the drawing context (its
// back buffer) and copies it into the window's port, which keeps showing it,
// also when it is uncovered, until the context is enabled again. A window not
// bound to a platform window yet stands for the drawing context's own. Needs
// the context current; without it nothing is read and a line is logged.
void CopyContentsToWindow(const MWindow& window);

// Logs "Error: <text>"; the text is cut to the work buffer's size.
void ReportError(const char* text);
// Logs the pending error of the drawing context layer (or that there is
// none) and answers its code, 0 for none.
int32_t ReportAGLError();

// Placeholders.
bool DrawOpenGLBackground(int16_t value);
void AddProgressIcon();
void BuildOverlayTable();
void BuildOverlayVector();
