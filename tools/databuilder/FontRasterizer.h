// Glyphs of the DejaVu faces through FreeType, painted into a canvas.
//
// The face files are found at run time (PlatformFonts.h): fc-match is asked first, then the
// usual font folders are searched for the file name. Nothing is fetched.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "ProceduralCanvas.h"

class FontRasterizer
{
public:
    FontRasterizer();
    ~FontRasterizer();
    FontRasterizer(const FontRasterizer&) = delete;
    FontRasterizer& operator=(const FontRasterizer&) = delete;

    // "DejaVu Sans:style=Bold" and the file name to search for, e.g. "DejaVuSans-Bold.ttf".
    bool LoadFace(const std::string& key, const char* pattern, const char* fileName);

    // Paints the Unicode character at a baseline origin (x, baseline) in the
    // canvas, at `pixelSize`, squeezed horizontally so its ink is at most
    // `maxInkWidth` wide and centred on `centreX`. Returns the ink width
    // painted (0 for a character without ink); false when the face or the
    // glyph is missing. `widen` above 1 draws the glyph that much wider first
    // (a face whose advances are wider than its natural ones).
    bool PaintGlyph(const std::string& key, uint32_t codePoint, float pixelSize, float centreX, float baseline,
                    float maxInkWidth, ProceduralCanvas& canvas, CanvasColor color, bool monochrome = false,
                    float widen = 1.0f);
    // Paints a text left to right from (x, baseline), returns the advance used.
    float PaintText(const std::string& key, const char* utf8, float pixelSize, float x, float baseline,
                    ProceduralCanvas& canvas, CanvasColor color);
    float MeasureText(const std::string& key, const char* utf8, float pixelSize);

    const std::string& FailureText() const { return failure; }

private:
    void* library = nullptr;
    std::map<std::string, void*> faces;
    std::string failure;
};
