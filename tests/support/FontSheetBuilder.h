// Builds the 47 font sheets of the text renderer (IDs 50000-50047 without
// 50022 and 50023) as 'SPRT' records laid out as TextRendererFontType.h says,
// with simple generated glyphs, and loads them into a sprite manager.
//
// Marker glyphs are a 4 x 4 white square at the centre of every cell, so a
// test can find each glyph's centre in a rendering; block glyphs fill the
// glyph's advance box with a pattern of blocks, which reads as text.
#pragma once

#include <cstdint>
#include <vector>

#include "ResourceContainerLayout.h"
#include "TextRendererFontType.h"

class ContainerBuilder;
class SpriteManager;

class FontSheetBuilder
{
public:
    enum class GlyphStyle
    {
        kMarker,
        kBlock,
    };

    // The code a frame of a font's sheet shows; -1 for a blank frame.
    static int CodeOfFrame(TextRendererFontType font, int sheet, int frame);
    // The record of sheet slot `sheet` (0..3) of a font.
    static std::vector<uint8_t> BuildSheet(TextRendererFontType font, int sheet, GlyphStyle style,
                                           int byteOrder = ResourceLayout::HostByteOrder());
    // Adds every distinct font sheet to a container.
    static void AddSheets(ContainerBuilder& container, GlyphStyle style);
    // Loads every distinct font sheet into the manager; false when one fails.
    static bool LoadSheets(SpriteManager* manager, GlyphStyle style);
};
