// One line of a text block: its text, font, indentation and optional colour.
//
// A block's text carries four-character tags at the start of each line,
// before its text; the first sequence that is not a complete tag ends them:
//   "<i" digit ">"  indentation of digit x 8 units
//   "<c" digit ">"  the line's own colour (textRendererHelpTextColors)
//   "<f" letter ">" the line's font: B bold, L large, M medium, C machine,
//                   R micro, G mega
// A carriage return (13) ends a paragraph.
#pragma once

#include <cstdint>

#include "TextRendererFontType.h"

struct TextBlockLine
{
    static constexpr int kTextSize = 512;
    static constexpr int kMaxCharacters = kTextSize - 1;

    int32_t hasText = 0;   // the line holds at least one character
    int32_t hasColour = 0; // a colour tag gave the line its own colour
    double red = 0.0, green = 0.0, blue = 0.0;
    double indent = 0.0; // unscaled units, added to the block's x
    TextRendererFontType font = kBoldFont;
    char text[kTextSize] = {};
};
