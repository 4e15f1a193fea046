/*
 * Gives each test a fresh sprite manager with font sheets and a text renderer, or skips it without
 * a GL context.
 */
#include "TextRendererFixture.h"

#include "GLCanvas.h"
#include "GLTestContext.h"
#include "Trigonometry.h"

void TextRendererFixture::SetUp()
{
    if (!GLCanvas::Begin())
        GTEST_SKIP() << "No OpenGL context: " << GLTestContext::FailureText();
    trigonometry.Initialize();
    saved.Save(SpriteManager::spriteManager, TextRenderer::textRenderer);
    manager = std::make_unique<SpriteManager>();
    ASSERT_TRUE(manager->Initialize());
    ASSERT_TRUE(FontSheetBuilder::LoadSheets(manager.get(), style));
    renderer = std::make_unique<TextRenderer>();
    ASSERT_TRUE(renderer->Initialize());
}

void TextRendererFixture::TearDown()
{
    // Also runs after a skipped SetUp, when both pointers are null.
    renderer.reset();
    manager.reset();
    saved.Restore();
}
