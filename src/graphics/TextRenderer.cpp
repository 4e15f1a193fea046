#include "TextRenderer.h"

#include "Logger.h"
#include "SpriteManager.h"

TextRenderer* TextRenderer::textRenderer = nullptr;
TextRenderer textRenderer;

TextRenderer::TextRenderer()
{
    textRenderer = this;
}

TextRenderer::~TextRenderer()
{
    if (textRenderer == this)
        textRenderer = nullptr;
}

bool TextRenderer::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The text renderer is not built yet; only its font sheets are looked up.");
    SpriteManager* sprites = SpriteManager::spriteManager;
    uint32_t missingID = 0;
    if (sprites == nullptr || !sprites->AllSpritesExist({50000u, 50047u}, &missingID))
    {
        LOG_FORMAT("The sprite with ID %d could not be found.", static_cast<int>(missingID));
        TRACE_FAILURE();
        return false;
    }
    initialized = 1;
    return true;
}
