/*
 * Collects the drawing helpers around the game's OpenGL context: plain filled and erased shapes, a
 * built-in bitmap font, a copy of the drawn frame into a window, error logging and matrix
 * arithmetic. Shapes flush the sprite batch before they draw, which keeps the drawing order. The
 * font is a block of display lists whose base BuildFontGL returns; the string functions add
 * character codes to it and DeleteFontGL frees it. The window copy takes its size and state from
 * GLBuffer and keeps its pixel memory between calls. The font build and the window copy check for
 * a current context; the other GL helpers rely on the caller for it.
 */
#include "GLUtilities.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "GLBuffer.h"
#include "Logger.h"
#include "MWindow.h"
#include "SpriteQuadBatch.h"

namespace {

// One list for each value a byte can have, so a character code can be added to the list base
// without a range check.
constexpr int kFontListCount = 256;
// The codes that have a picture in kGlyphs; the table's index is the code minus kFirstGlyph.
constexpr int kFirstGlyph = 32, kLastGlyph = 126;
// Rows below the baseline in the glyph cell.
constexpr int kGlyphDescent = 1;
// The work buffer of ReportError: the text and its line end are cut to it.
constexpr size_t kReportBufferSize = 256;

// The built-in face: 8 x 8 cells of the printable ASCII codes, top row first,
// bit 7 the leftmost pixel (rendered from DejaVu Sans Mono at 9 pixels).
constexpr unsigned char kGlyphs[kLastGlyph - kFirstGlyph + 1][kBitmapFontCellHeight] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // ' '
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x00, 0x10, 0x00}, // '!'
    {0x28, 0x28, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // '"'
    {0x18, 0x28, 0x7C, 0x28, 0x7C, 0x30, 0x50, 0x00}, // '#'
    {0x08, 0x1E, 0x28, 0x38, 0x0E, 0x0A, 0x3C, 0x08}, // '$'
    {0x70, 0x50, 0x74, 0x18, 0x3C, 0x14, 0x1C, 0x00}, // '%'
    {0x1C, 0x10, 0x10, 0x18, 0x2C, 0x28, 0x1C, 0x00}, // '&'
    {0x10, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // '\''
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x08, 0x00}, // '('
    {0x10, 0x08, 0x08, 0x08, 0x08, 0x10, 0x10, 0x00}, // ')'
    {0x54, 0x38, 0x38, 0x54, 0x00, 0x00, 0x00, 0x00}, // '*'
    {0x00, 0x00, 0x10, 0x10, 0x7C, 0x10, 0x10, 0x00}, // '+'
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x10}, // ','
    {0x00, 0x00, 0x00, 0x00, 0x18, 0x00, 0x00, 0x00}, // '-'
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00}, // '.'
    {0x08, 0x10, 0x10, 0x30, 0x20, 0x20, 0x40, 0x00}, // '/'
    {0x18, 0x24, 0x24, 0x2C, 0x24, 0x24, 0x18, 0x00}, // '0'
    {0x18, 0x08, 0x08, 0x08, 0x08, 0x08, 0x1C, 0x00}, // '1'
    {0x18, 0x24, 0x04, 0x0C, 0x18, 0x30, 0x3C, 0x00}, // '2'
    {0x18, 0x24, 0x04, 0x18, 0x04, 0x04, 0x38, 0x00}, // '3'
    {0x08, 0x08, 0x18, 0x18, 0x28, 0x3C, 0x08, 0x00}, // '4'
    {0x3C, 0x20, 0x20, 0x38, 0x04, 0x04, 0x38, 0x00}, // '5'
    {0x1C, 0x30, 0x20, 0x3C, 0x24, 0x24, 0x18, 0x00}, // '6'
    {0x3C, 0x04, 0x08, 0x08, 0x08, 0x18, 0x10, 0x00}, // '7'
    {0x18, 0x24, 0x24, 0x18, 0x24, 0x24, 0x18, 0x00}, // '8'
    {0x18, 0x24, 0x24, 0x3C, 0x04, 0x0C, 0x38, 0x00}, // '9'
    {0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x00}, // ':'
    {0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x10}, // ';'
    {0x00, 0x00, 0x02, 0x1C, 0x38, 0x06, 0x00, 0x00}, // '<'
    {0x00, 0x00, 0x00, 0x7C, 0x00, 0x7C, 0x00, 0x00}, // '='
    {0x00, 0x00, 0x20, 0x1C, 0x0E, 0x30, 0x00, 0x00}, // '>'
    {0x3C, 0x04, 0x08, 0x10, 0x10, 0x00, 0x10, 0x00}, // '?'
    {0x00, 0x18, 0x24, 0x2C, 0x2C, 0x2C, 0x30, 0x18}, // '@'
    {0x18, 0x18, 0x18, 0x24, 0x24, 0x3C, 0x24, 0x00}, // 'A'
    {0x38, 0x24, 0x24, 0x38, 0x24, 0x24, 0x3C, 0x00}, // 'B'
    {0x1C, 0x20, 0x20, 0x20, 0x20, 0x20, 0x1C, 0x00}, // 'C'
    {0x38, 0x24, 0x24, 0x24, 0x24, 0x24, 0x38, 0x00}, // 'D'
    {0x3C, 0x20, 0x20, 0x3C, 0x20, 0x20, 0x3C, 0x00}, // 'E'
    {0x3C, 0x20, 0x20, 0x3C, 0x20, 0x20, 0x20, 0x00}, // 'F'
    {0x1C, 0x20, 0x20, 0x2C, 0x24, 0x24, 0x1C, 0x00}, // 'G'
    {0x24, 0x24, 0x24, 0x3C, 0x24, 0x24, 0x24, 0x00}, // 'H'
    {0x38, 0x10, 0x10, 0x10, 0x10, 0x10, 0x38, 0x00}, // 'I'
    {0x1C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x3C, 0x00}, // 'J'
    {0x24, 0x28, 0x30, 0x30, 0x28, 0x28, 0x24, 0x00}, // 'K'
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x3C, 0x00}, // 'L'
    {0x24, 0x3C, 0x3C, 0x3C, 0x3C, 0x24, 0x24, 0x00}, // 'M'
    {0x24, 0x34, 0x34, 0x2C, 0x2C, 0x2C, 0x24, 0x00}, // 'N'
    {0x18, 0x24, 0x24, 0x24, 0x24, 0x24, 0x18, 0x00}, // 'O'
    {0x38, 0x24, 0x24, 0x38, 0x20, 0x20, 0x20, 0x00}, // 'P'
    {0x18, 0x24, 0x24, 0x24, 0x24, 0x24, 0x18, 0x04}, // 'Q'
    {0x38, 0x24, 0x24, 0x38, 0x2C, 0x24, 0x22, 0x00}, // 'R'
    {0x18, 0x24, 0x20, 0x1C, 0x04, 0x24, 0x18, 0x00}, // 'S'
    {0x7C, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x00}, // 'T'
    {0x24, 0x24, 0x24, 0x24, 0x24, 0x24, 0x18, 0x00}, // 'U'
    {0x24, 0x24, 0x18, 0x18, 0x18, 0x18, 0x18, 0x00}, // 'V'
    {0x44, 0x44, 0x54, 0x6C, 0x28, 0x28, 0x28, 0x00}, // 'W'
    {0x24, 0x24, 0x18, 0x18, 0x18, 0x24, 0x24, 0x00}, // 'X'
    {0x44, 0x28, 0x28, 0x10, 0x10, 0x10, 0x10, 0x00}, // 'Y'
    {0x3C, 0x04, 0x08, 0x08, 0x10, 0x20, 0x3C, 0x00}, // 'Z'
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x18, 0x00}, // '['
    {0x40, 0x20, 0x20, 0x30, 0x10, 0x10, 0x08, 0x00}, // '\\'
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x18, 0x00}, // ']'
    {0x10, 0x68, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // '^'
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // '_'
    {0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // '`'
    {0x00, 0x00, 0x38, 0x04, 0x3C, 0x24, 0x3C, 0x00}, // 'a'
    {0x20, 0x20, 0x38, 0x24, 0x24, 0x24, 0x38, 0x00}, // 'b'
    {0x00, 0x00, 0x1C, 0x20, 0x20, 0x20, 0x1C, 0x00}, // 'c'
    {0x04, 0x04, 0x1C, 0x24, 0x24, 0x24, 0x1C, 0x00}, // 'd'
    {0x00, 0x00, 0x18, 0x24, 0x3C, 0x20, 0x1C, 0x00}, // 'e'
    {0x10, 0x10, 0x3C, 0x10, 0x10, 0x10, 0x10, 0x00}, // 'f'
    {0x00, 0x00, 0x1C, 0x24, 0x24, 0x24, 0x1C, 0x04}, // 'g'
    {0x20, 0x20, 0x3C, 0x24, 0x24, 0x24, 0x24, 0x00}, // 'h'
    {0x00, 0x00, 0x30, 0x10, 0x10, 0x10, 0x7C, 0x00}, // 'i'
    {0x00, 0x00, 0x18, 0x08, 0x08, 0x08, 0x08, 0x08}, // 'j'
    {0x20, 0x20, 0x24, 0x28, 0x30, 0x28, 0x24, 0x00}, // 'k'
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x0C, 0x00}, // 'l'
    {0x00, 0x00, 0x3E, 0x2A, 0x2A, 0x2A, 0x2A, 0x00}, // 'm'
    {0x00, 0x00, 0x3C, 0x24, 0x24, 0x24, 0x24, 0x00}, // 'n'
    {0x00, 0x00, 0x18, 0x24, 0x24, 0x24, 0x18, 0x00}, // 'o'
    {0x00, 0x00, 0x38, 0x24, 0x24, 0x24, 0x38, 0x20}, // 'p'
    {0x00, 0x00, 0x1C, 0x24, 0x24, 0x24, 0x1C, 0x04}, // 'q'
    {0x00, 0x00, 0x1C, 0x10, 0x10, 0x10, 0x10, 0x00}, // 'r'
    {0x00, 0x00, 0x3C, 0x20, 0x1C, 0x04, 0x3C, 0x00}, // 's'
    {0x00, 0x10, 0x3C, 0x10, 0x10, 0x10, 0x1C, 0x00}, // 't'
    {0x00, 0x00, 0x24, 0x24, 0x24, 0x24, 0x3C, 0x00}, // 'u'
    {0x00, 0x00, 0x24, 0x24, 0x18, 0x18, 0x18, 0x00}, // 'v'
    {0x00, 0x00, 0x44, 0x54, 0x28, 0x28, 0x28, 0x00}, // 'w'
    {0x00, 0x00, 0x24, 0x18, 0x18, 0x18, 0x24, 0x00}, // 'x'
    {0x00, 0x00, 0x24, 0x24, 0x18, 0x18, 0x10, 0x10}, // 'y'
    {0x00, 0x00, 0x3C, 0x08, 0x18, 0x10, 0x3C, 0x00}, // 'z'
    {0x10, 0x10, 0x20, 0x10, 0x10, 0x10, 0x18, 0x00}, // '{'
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10}, // '|'
    {0x10, 0x10, 0x08, 0x10, 0x10, 0x10, 0x30, 0x00}, // '}'
    {0x00, 0x00, 0x00, 0x38, 0x06, 0x00, 0x00, 0x00}, // '~'
};

// Untextured drawing with the colour taken as premultiplied; blending ends off
// and 2D texturing on.
void FillShape(GLenum primitive, const double* corners, int cornerCount, double red, double green, double blue,
               double alpha)
{
    // Gathered sprites go under the shape.
    sprite_quad_batch::Flush();
    // With texturing left on, the bound texture would be mixed into the plain colour.
    glDisable(GL_TEXTURE_2D);
    // The blended result is the source plus the old pixel times (1 - alpha). Half-transparent red
    // is therefore passed as (0.5, 0, 0, 0.5), and over white it gives (1, 0.5, 0.5). An alpha of
    // 0 does not mean invisible: blending is then off, and the colour and the zero alpha replace
    // what was there.
    if (alpha > 0.0)
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    else
        glDisable(GL_BLEND);
    glBegin(primitive);
    for (int i = 0; i < cornerCount; ++i)
    {
        glColor4d(red, green, blue, alpha);
        glVertex2d(corners[2 * i], corners[2 * i + 1]);
    }
    glEnd();
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
}

// Writes zero to colour and alpha inside four corners. The blend state is not set here, so erasing
// relies on blending being off: with the premultiplied blending of FillShape, a source of all
// zeros would leave the pixels as they were.
void EraseQuad(const double* corners)
{
    sprite_quad_batch::Flush();
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i)
    {
        glColor4d(0.0, 0.0, 0.0, 0.0);
        glVertex2d(corners[2 * i], corners[2 * i + 1]);
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

} // namespace

void FillRectangle(double x1, double y1, double x2, double y2, double red, double green, double blue, double alpha)
{
    // The corners go round the outline, as GL_QUADS needs; listed row by row, the edges would
    // cross.
    const double corners[] = {x1, y1, x2, y1, x2, y2, x1, y2};
    FillShape(GL_QUADS, corners, 4, red, green, blue, alpha);
}

void FillTriangle(double x1, double y1, double x2, double y2, double x3, double y3, double red, double green,
                  double blue, double alpha)
{
    const double corners[] = {x1, y1, x2, y2, x3, y3};
    FillShape(GL_TRIANGLES, corners, 3, red, green, blue, alpha);
}

// Takes a corner and a size, unlike FillRectangle, which takes two corners: (10, 20, 30, 40)
// erases up to (40, 60).
void EraseRectangle(double x, double y, double width, double height)
{
    const double corners[] = {x, y, x + width, y, x + width, y + height, x, y + height};
    EraseQuad(corners);
}

void EraseRectangle(const Rect& r)
{
    // The edges are used as they are, so the erased area is right - left wide and bottom - top
    // high.
    const double corners[] = {static_cast<double>(r.left), static_cast<double>(r.bottom),
                              static_cast<double>(r.left), static_cast<double>(r.top),
                              static_cast<double>(r.right), static_cast<double>(r.top),
                              static_cast<double>(r.right), static_cast<double>(r.bottom)};
    EraseQuad(corners);
}

void ClearScreen()
{
    EraseRectangle(0.0, 0.0, 275.0, 215.0);
}

// Compiles one display list per byte value and returns the first list's number, or 0 after any
// failure. The lists go into the context that is current; the `context` argument is only tested
// for null. Family and style are only logged and size is only checked to be positive, so each font
// built here has the same built-in face. The caller keeps the number and gives it to DeleteFontGL.
uint32_t BuildFontGL(platform::PlatformGLContext* context, int16_t fontFamily, uint8_t style, int16_t size)
{
    TRACE_FUNCTION();
    LOG_FORMAT("Building the bitmap font for family %d, style %d, size %d.", static_cast<int>(fontFamily),
               static_cast<int>(style), static_cast<int>(size));
    if (context == nullptr || !platform::PlatformGLContext::HasCurrentContext())
    {
        LOG_MESSAGE("There is no current drawing context to build the font in.");
        TRACE_FAILURE();
        return 0;
    }
    if (size <= 0)
    {
        LOG_FORMAT("A font size of %d cannot be used.", static_cast<int>(size));
        TRACE_FAILURE();
        return 0;
    }
    // glGenLists reserves a run of consecutive numbers, which is what lets the string functions
    // use base + code. It returns 0 when it cannot.
    const GLuint base = glGenLists(kFontListCount);
    if (base == 0)
    {
        LOG_MESSAGE("Could not reserve the display lists of the font.");
        TRACE_FAILURE();
        return 0;
    }
    GLint savedAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &savedAlignment);
    // A glyph row is one byte. At the usual alignment of 4, glBitmap would step four bytes from
    // row to row and read past the end of `rows`.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int code = 0; code < kFontListCount; ++code)
    {
        // glBitmap reads rows from the bottom up.
        unsigned char rows[kBitmapFontCellHeight] = {};
        const bool hasGlyph = code >= kFirstGlyph && code <= kLastGlyph;
        // Turns the picture over: for 'A', code 65, table entry 33 is used, and its last row
        // becomes rows[0]. Codes without a glyph keep the zeros and come out blank.
        if (hasGlyph)
            for (int row = 0; row < kBitmapFontCellHeight; ++row)
                rows[row] = kGlyphs[code - kFirstGlyph][kBitmapFontCellHeight - 1 - row];
        glNewList(base + code, GL_COMPILE);
        // The origin lies kGlyphDescent rows up in the cell, so the lowest row falls below the
        // baseline. After drawing, the raster position moves one cell to the right. Blank codes
        // move it too, which keeps the spacing even for characters that have no picture.
        glBitmap(kBitmapFontCellWidth, kBitmapFontCellHeight, 0.0f, static_cast<GLfloat>(kGlyphDescent),
                 static_cast<GLfloat>(kBitmapFontCellWidth), 0.0f, rows);
        glEndList();
    }
    // The caller's alignment comes back before the error check, so the failure path restores it as
    // well.
    glPixelStorei(GL_UNPACK_ALIGNMENT, savedAlignment);
    // OpenGL keeps an error until it is read, so one left over from an earlier call also ends the
    // build here. The whole block of lists is then freed, and the caller gets 0 and has nothing to
    // delete.
    if (glGetError() != GL_NO_ERROR)
    {
        LOG_MESSAGE("The display lists of the font could not be built.");
        glDeleteLists(base, kFontListCount);
        TRACE_FAILURE();
        return 0;
    }
    return base;
}

// Draws a length-prefixed string: byte 0 holds the count and the characters follow, with no
// terminator needed. The bytes {2, 'H', 'i'} call lists base + 72 and base + 105. The caller sets
// the raster position first; the text takes the colour that was current at that moment, not one
// set later.
void DrawPStringGL(const unsigned char* text, uint32_t listBase)
{
    if (text == nullptr)
        return;
    for (unsigned i = 1; i <= text[0]; ++i)
        glCallList(listBase + text[i]);
}

void DrawCStringGL(const char* text, uint32_t listBase)
{
    if (text == nullptr)
        return;
    // The characters are read as unsigned because plain char may be signed: 0xE9 would then be -23
    // and call a list below the base, instead of the blank list 233.
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != 0; ++c)
        glCallList(listBase + *c);
}

void DeleteFontGL(uint32_t listBase)
{
    TRACE_FUNCTION();
    LOG_MESSAGE("Deleting the OpenGL font.");
    // A base of 0, which a failed build returns, is skipped. The count must be the one BuildFontGL
    // reserved, and the context holding the lists must be current.
    if (listBase != 0)
        glDeleteLists(listBase, kFontListCount);
    LOG_MESSAGE("Successfully deleted the OpenGL font.");
}

// Gives the rows of a glyph, top row first, or null for a code outside 32 to 126. The pointer
// leads into the constant table, so it stays valid and must not be freed.
const unsigned char* BitmapFontGlyph(unsigned char code)
{
    if (code < kFirstGlyph || code > kLastGlyph)
        return nullptr;
    return kGlyphs[code - kFirstGlyph];
}

namespace {

// The off-screen copy of the game area the window copy reads the frame into:
// made by the first copy and kept for the next ones.
std::vector<uint8_t> offscreenWorld;

// The old platform's error for a lack of memory.
constexpr int kOutOfMemoryError = -108;
// The largest side of a game area the window copy takes: far above any
// display, low enough that the copy's size cannot overflow.
constexpr uint32_t kMaxCopySide = 16384;

// One pixel from OpenGL's order (red, green, blue, alpha) into the window's
// (alpha, red, green, blue).
inline void ToWindowOrder(uint8_t* pixel)
{
    // Alpha is saved first because the shift overwrites its byte, and the shift runs from the end
    // so that each value is read before it is replaced: (10, 20, 30, 255) becomes (255, 10, 20,
    // 30).
    const uint8_t alpha = pixel[3];
    pixel[3] = pixel[2];
    pixel[2] = pixel[1];
    pixel[1] = pixel[0];
    pixel[0] = alpha;
}

} // namespace

// Reads the back buffer into offscreenWorld, rearranges the pixels in place and hands the picture
// to the window's port. It must run before the buffers are swapped, since the back buffer's
// contents are undefined after a swap. Failures are only logged; the caller gets no result.
void CopyContentsToWindow(const MWindow& window)
{
    TRACE_FUNCTION();
    const GLBuffer* buffer = GLBuffer::glBuffer;
    // Without a context to read from there is no frame (and no GL call may be made).
    if (buffer == nullptr || buffer->initialized == 0 || buffer->contextDisabled != 0 || buffer->gameAreaWidth == 0 ||
        buffer->gameAreaHeight == 0 || !platform::PlatformGLContext::HasCurrentContext())
    {
        LOG_MESSAGE("There is no drawn frame to copy into the window.");
        TRACE_FAILURE();
        return;
    }
    // At the limit a row takes 65,536 bytes and the whole copy 16384 x 16384 x 4 = 1,073,741,824,
    // which still fits a 32-bit size.
    if (buffer->gameAreaWidth > kMaxCopySide || buffer->gameAreaHeight > kMaxCopySide)
    {
        LOG_FORMAT("The game area of %u x %u pixels is too large to copy into the window.",
                   static_cast<unsigned>(buffer->gameAreaWidth), static_cast<unsigned>(buffer->gameAreaHeight));
        TRACE_FAILURE();
        return;
    }
    // The window's port. A window not bound to its platform window yet (the
    // game in a window of its own, before it first came to the front) stands
    // for the one the drawing context draws into, which it is bound to then.
    void* port = platform::WindowPort(window.window);
    if (port == nullptr)
        port = buffer->context.WindowPort();

    const int width = static_cast<int>(buffer->gameAreaWidth);
    const int height = static_cast<int>(buffer->gameAreaHeight);
    // Four bytes a pixel with no padding: a 1024 x 768 area has rows of 4,096 bytes and needs
    // 3,145,728 bytes in all.
    const int rowBytes = width * 4;
    const size_t size = static_cast<size_t>(rowBytes) * static_cast<size_t>(height);
    // The copy only grows. A smaller frame uses the front part of it, because the rows are placed
    // by rowBytes and not by the vector's size. If growing fails, the old memory is kept and later
    // calls can still use it.
    if (offscreenWorld.size() < size)
    {
        try
        {
            offscreenWorld.resize(size);
        }
        catch (const std::bad_alloc&)
        {
            LOG_FORMAT("Got error %d trying to create graphics world.", kOutOfMemoryError);
            TRACE_FAILURE();
            return;
        }
    }
    uint8_t* const pixels = offscreenWorld.data();

    // The last frame is in the back buffer, rows from the bottom up.
    GLint readBuffer = GL_BACK;
    // The read buffer is saved by hand because the client attributes pushed next cover the
    // pixel-store settings but not this one.
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // The pack settings are all given explicitly, since other code may have changed them and
    // glReadPixels would then write rows at another spacing than rowBytes. The row length is
    // counted in pixels, hence the division by 4.
    glPixelStorei(GL_PACK_ROW_LENGTH, rowBytes / 4);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glReadBuffer(static_cast<GLenum>(readBuffer));
    glPopClientAttrib();

    // Into the window's order: rows from the top down, each pixel alpha,
    // red, green, blue. Rows i and height - 1 - i trade places; an odd
    // height's middle row stays where it is.
    for (int i = 0; i < height / 2; ++i)
    {
        // With a height of 768, row 0 trades with 767 and the last pass trades 383 with 384.
        uint8_t* top = pixels + static_cast<size_t>(i) * rowBytes;
        uint8_t* bottom = pixels + static_cast<size_t>(height - 1 - i) * rowBytes;
        for (int x = 0; x < width; ++x, top += 4, bottom += 4)
        {
            // Both pixels are converted right after the trade, so each pixel of the pair of rows
            // is reordered exactly once.
            for (int byte = 0; byte < 4; ++byte)
                std::swap(top[byte], bottom[byte]);
            ToWindowOrder(top);
            ToWindowOrder(bottom);
        }
    }
    // The loop above stops short of the middle row: with a height of 5 it handles rows 0 and 1
    // with 4 and 3, and row 2 still needs its byte order changed.
    if (height % 2 != 0)
    {
        uint8_t* middle = pixels + static_cast<size_t>(height / 2) * rowBytes;
        for (int x = 0; x < width; ++x, middle += 4)
            ToWindowOrder(middle);
    }

    if (!platform::PlatformGLContext::CopyPictureToWindow(port, pixels, width, height, rowBytes))
    {
        LOG_FORMAT("The frame could not be copied into the window: %s", platform::PlatformGLContext::LastError());
        TRACE_FAILURE();
    }
}

void ReportError(const char* text)
{
    // Cut the text so that its line end always fits.
    char work[kReportBufferSize];
    // One byte less than the buffer is offered, so at most 254 characters and a terminator are
    // written. The line end then lands at index 254 at the latest and the new terminator at 255,
    // the last byte. The "%s" keeps percent signs in the text from being taken as formats.
    std::snprintf(work, sizeof work - 1, "%s", text != nullptr ? text : "");
    const size_t length = std::strlen(work);
    work[length] = '\n';
    work[length + 1] = '\0';
    LOG_FORMAT("Error: %s", work);
}

// Returns -1 when the platform context holds an error text and 0 when it is null or empty.
int32_t ReportAGLError()
{
    const char* error = platform::PlatformGLContext::LastError();
    const int32_t code = (error != nullptr && error[0] != '\0') ? -1 : 0;
    if (code != 0)
        LOG_FORMAT("AGL error encountered: %s", error);
    else
        LOG_MESSAGE("No AGL error found.");
    // Cleared only after the text was logged, so that each error is reported once and the next
    // call starts fresh.
    platform::PlatformGLContext::ClearLastError();
    return code;
}

bool DrawOpenGLBackground(int16_t value)
{
    (void)value;
    return false;
}

void AddProgressIcon() {}

void BuildOverlayTable() {}

void BuildOverlayVector() {}

// Projects the point (x, y, 0) to window coordinates, with matrices in OpenGL's column-major
// order. The result counts from the viewport's lower left corner as OpenGL does, so a caller that
// counts rows from the top must turn windowY over. Points outside the viewport are still returned.
bool WindowPoint(const double (&modelView)[16], const double (&projection)[16], const int (&viewport)[4], double x,
                 double y, double* windowX, double* windowY, double* depth)
{
    double eye[4];
    // The third column, elements 8 to 11, is left out because z is 0.
    for (int row = 0; row < 4; ++row)
        eye[row] = modelView[row] * x + modelView[4 + row] * y + modelView[12 + row];
    double clip[4];
    for (int row = 0; row < 4; ++row)
        clip[row] = projection[row] * eye[0] + projection[4 + row] * eye[1] + projection[8 + row] * eye[2] +
                    projection[12 + row] * eye[3];
    // A w of 0 or less has no usable projection, and the outputs stay untouched. Written as a
    // negated test, it also turns away a NaN. Otherwise x / w runs from -1 to 1 across the
    // viewport: with a width of 1024 starting at 0, 0.5 lands at (0.5 + 1) * 0.5 * 1024 = 768.
    if (!(clip[3] > 0.0))
        return false;
    *windowX = viewport[0] + (clip[0] / clip[3] + 1.0) * 0.5 * viewport[2];
    *windowY = viewport[1] + (clip[1] / clip[3] + 1.0) * 0.5 * viewport[3];
    // The depth is optional and is left in the -1 to 1 range between the near and far planes, not
    // the 0 to 1 range of the default depth buffer.
    if (depth != nullptr)
        *depth = clip[2] / clip[3];
    return true;
}

// Multiplies the current projection by the current model-view matrix, giving one column-major
// matrix that takes object coordinates straight to clip coordinates. It reflects the matrices at
// the time of the call, so it must be fetched again after either changes.
void CurrentClipMatrix(double matrix[16])
{
    // Both start as identity, so a query that writes nothing still leaves defined values to
    // multiply.
    double modelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
        {
            // Row of the projection times column of the model-view: matrix[12], column 3 and row
            // 0, sums projection[0], [4], [8] and [12] times modelView[12] to [15]. Swapping the
            // factors would apply the projection first.
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += projection[k * 4 + row] * modelView[column * 4 + k];
            matrix[column * 4 + row] = sum;
        }
}
