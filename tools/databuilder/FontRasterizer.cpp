/*
 * Loads font faces under string keys and turns their glyphs into coverage painted on a canvas.
 * LoadFace has to succeed for a key before the other calls can use it; with an unknown key they
 * paint nothing and return false or 0. PaintText lays out a line and hands each character to
 * PaintGlyph, while MeasureText sums the same advances without painting. Size, transform and the
 * loaded glyph are state of the shared FT_Face, so each call sets what it needs.
 */
#include "FontRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#include "PlatformFonts.h"
#include "PlatformText.h"

namespace {

FT_Face AsFace(void* face)
{
    return static_cast<FT_Face>(face);
}

} // namespace

FontRasterizer::FontRasterizer()
{
    // A failed start does not throw: library stays null, LoadFace then returns false and
    // FailureText keeps this message.
    FT_Library ft = nullptr;
    if (FT_Init_FreeType(&ft) == 0)
        library = ft;
    else
        failure = "FreeType could not be initialized.";
}

FontRasterizer::~FontRasterizer()
{
    // Faces go first, because closing the library also destroys the faces still open in it.
    for (auto& [key, face] : faces)
        FT_Done_Face(AsFace(face));
    if (library != nullptr)
        FT_Done_FreeType(static_cast<FT_Library>(library));
}

bool FontRasterizer::LoadFace(const std::string& key, const char* pattern, const char* fileName)
{
    if (library == nullptr)
        return false;
    // A known key succeeds at once, without comparing pattern or fileName with those it was loaded
    // from.
    if (faces.count(key) != 0)
        return true;
    const std::string path = platform::FindFontFile(pattern, fileName);
    if (path.empty())
    {
        failure = std::string("The font file ") + fileName + " could not be found (package fonts-dejavu-core).";
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(library), path.c_str(), 0, &face) != 0)
    {
        failure = "FreeType could not open " + path + ".";
        return false;
    }
    faces[key] = face;
    return true;
}

bool FontRasterizer::PaintGlyph(const std::string& key, uint32_t codePoint, float pixelSize, float centreX,
                                float baseline, float maxInkWidth, ProceduralCanvas& canvas, CanvasColor color,
                                bool monochrome, float widen)
{
    const auto found = faces.find(key);
    if (found == faces.end())
        return false;
    FT_Face face = AsFace(found->second);
    // Sizes are in 1/64 point, and at 72 dpi a point is a pixel: 12.5 becomes 800. Width 0 means
    // the same as the height.
    if (FT_Set_Char_Size(face, 0, FT_F26Dot6(pixelSize * 64.0f), 72, 72) != 0)
        return false;
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    // Index 0 means the face has no such character; stopping here avoids painting the placeholder
    // glyph.
    if (index == 0)
        return false;
    const FT_Int32 flags = FT_LOAD_RENDER | (monochrome ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT);
    const bool widened = widen > 1.0f;
    if (widened)
    {
        // 16.16 fixed point, where 0x10000 is 1.0: a widen of 1.25 gives 81920 for x, and y stays
        // unscaled.
        FT_Matrix matrix{FT_Fixed(65536.0f * widen), 0, 0, 0x10000};
        FT_Set_Transform(face, &matrix, nullptr);
    }
    else
        FT_Set_Transform(face, nullptr, nullptr);
    const FT_Error loaded = FT_Load_Glyph(face, index, widened ? flags | FT_LOAD_NO_HINTING : flags);
    // The transform sticks to the face, so it is cleared before the error check can return.
    FT_Set_Transform(face, nullptr, nullptr);
    if (loaded != 0)
        return false;
    // Squeeze wide glyphs into the advance box they will be drawn in.
    if (maxInkWidth > 0 && face->glyph->bitmap.width > maxInkWidth)
    {
        // The reload starts from the unwidened outline, but the measured width includes widen, so
        // widen is multiplied back in: 1.5 * 20 / 30 gives 1.0.
        const float factor = (widened ? widen : 1.0f) * maxInkWidth / float(face->glyph->bitmap.width);
        FT_Matrix matrix{FT_Fixed(65536.0f * factor), 0, 0, 0x10000};
        FT_Set_Transform(face, &matrix, nullptr);
        const FT_Error error = FT_Load_Glyph(face, index, flags | FT_LOAD_NO_HINTING);
        FT_Set_Transform(face, nullptr, nullptr);
        if (error != 0)
            return false;
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    const int left = int(std::floor(centreX - float(bitmap.width) / 2.0f));
    // bitmap_top counts upwards from the baseline while canvas y grows downwards: baseline 40 and
    // top 12 start at row 28.
    const int top = int(std::lround(baseline)) - face->glyph->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row)
        for (unsigned column = 0; column < bitmap.width; ++column)
        {
            float coverage = 0;
            // Pitch is a signed byte count that may include padding, hence the signed cast of row.
            const unsigned char* line = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
            // Mono rows pack eight pixels a byte, leftmost in the high bit: column 10 is byte 1,
            // mask 0x20.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                coverage = (line[column / 8] & (0x80 >> (column % 8))) ? 1.0f : 0.0f;
            else
                coverage = float(line[column]) / 255.0f;
            if (coverage > 0)
                canvas.Cover(left + int(column), top + int(row), coverage, color);
        }
    return true;
}

float FontRasterizer::MeasureText(const std::string& key, const char* utf8, float pixelSize)
{
    const auto found = faces.find(key);
    if (found == faces.end() || utf8 == nullptr)
        return 0;
    FT_Face face = AsFace(found->second);
    FT_Set_Char_Size(face, 0, FT_F26Dot6(pixelSize * 64.0f), 72, 72);
    FT_Set_Transform(face, nullptr, nullptr);
    float advance = 0;
    const std::string_view text(utf8);
    for (size_t at = 0; at < text.size();)
    {
        uint32_t codePoint = 0;
        const size_t used = platform::DecodeUtf8(text.data() + at, text.size() - at, codePoint);
        // Zero bytes consumed would loop forever, so the text ends here.
        if (used == 0)
            break;
        at += used;
        if (FT_Load_Char(face, codePoint, FT_LOAD_DEFAULT) == 0)
            advance += float(face->glyph->advance.x) / 64.0f;
    }
    return advance;
}

float FontRasterizer::PaintText(const std::string& key, const char* utf8, float pixelSize, float x, float baseline,
                                ProceduralCanvas& canvas, CanvasColor color)
{
    const auto found = faces.find(key);
    if (found == faces.end() || utf8 == nullptr)
        return 0;
    FT_Face face = AsFace(found->second);
    const float start = x;
    const std::string_view text(utf8);
    for (size_t at = 0; at < text.size();)
    {
        uint32_t codePoint = 0;
        const size_t used = platform::DecodeUtf8(text.data() + at, text.size() - at, codePoint);
        if (used == 0)
            break;
        at += used;
        FT_Set_Char_Size(face, 0, FT_F26Dot6(pixelSize * 64.0f), 72, 72);
        if (FT_Load_Char(face, codePoint, FT_LOAD_DEFAULT) != 0)
            continue;
        // Copied out now, because PaintGlyph reloads the glyph slot these metrics live in.
        const float advance = float(face->glyph->advance.x) / 64.0f;
        const float ink = float(face->glyph->metrics.width) / 64.0f;
        const float bearing = float(face->glyph->metrics.horiBearingX) / 64.0f;
        // PaintGlyph wants the middle of the ink: x 10, bearing 1 and ink 6 give 14. A maxInkWidth
        // of 0 turns squeezing off. The result is ignored, so a missing character leaves a gap as
        // wide as the placeholder's advance.
        PaintGlyph(key, codePoint, pixelSize, x + bearing + ink / 2.0f, baseline, 0, canvas, color);
        x += advance;
    }
    return x - start;
}
