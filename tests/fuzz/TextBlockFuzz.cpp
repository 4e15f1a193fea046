// Text blocks from outside: arbitrary bytes as a paragraph text with its
// colour, indent and font tags, broken into lines for a width in any font,
// as the plain block and as a scrolling one, then drawn.
//
// Input: byte 0 the font, byte 1 the width (in steps of 4 units), byte 2 bit 0
// whether to draw; the rest is the text (up to its first zero byte).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FontSheetBuilder.h"
#include "FuzzSetUp.h"
#include "FuzzSupport.h"
#include "SpriteManager.h"
#include "TextRenderer.h"
#include "Trigonometry.h"

namespace {

TextRenderer* Renderer()
{
    static TextRenderer* renderer = []() -> TextRenderer* {
        FUZZ_REQUIRE(fuzz::DrawingContext());
        FUZZ_REQUIRE(trigonometry.Initialize());
        auto* sheets = new SpriteManager;
        FUZZ_REQUIRE(sheets->Initialize());
        FUZZ_REQUIRE(FontSheetBuilder::LoadSheets(sheets, FontSheetBuilder::GlyphStyle::kMarker));
        auto* made = new TextRenderer;
        FUZZ_REQUIRE(made->Initialize());
        return made;
    }();
    return renderer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    TextRenderer* renderer = Renderer();
    const auto font = static_cast<TextRendererFontType>(data[0] % kTextRendererFontCount);
    const double width = 4.0 * data[1];
    const bool draw = (data[2] & 1) != 0;
    const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);

    if (renderer->ReadTextBlock(text.c_str(), font, width) && draw)
        renderer->RenderTextBlock(0, 64, 12, 1, kJustifyLeft, 1, 1, 1, 1, 1);
    int32_t lines = 0;
    if (renderer->ReadScrollingTextBlock(1, text.c_str(), width, font, &lines) && draw)
        renderer->RenderScrollingTextBlock(1, 0, 64, 0, 12, data[1] % 32, 1, kJustifyLeft, 1, 1, 1, 1, 1, false);
    const TextBlockLine* block = renderer->BlockLines(0);
    if (block != nullptr && (renderer->BlockLineCount(0) < 0 || renderer->BlockLineCount(0) > TextRenderer::kMaxBlockLines))
        __builtin_trap();
    return 0;
}
