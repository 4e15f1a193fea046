// A sprite manager of its own holding generated font sheets, and a text
// renderer initialized on them, on the shared GL context. The global
// singletons are put back at the end.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "FontSheetBuilder.h"
#include "SavedGlobals.h"
#include "SpriteManager.h"
#include "TextRenderer.h"

class TextRendererFixture : public ::testing::Test
{
protected:
    explicit TextRendererFixture(FontSheetBuilder::GlyphStyle glyphs = FontSheetBuilder::GlyphStyle::kMarker)
        : style(glyphs)
    {
    }
    void SetUp() override;
    void TearDown() override;

    FontSheetBuilder::GlyphStyle style;
    SavedGlobals saved;
    std::unique_ptr<SpriteManager> manager;
    std::unique_ptr<TextRenderer> renderer;
};
