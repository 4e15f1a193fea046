// Texture-font text.
//
// Not built yet: only what start-up calls is here. Initialize checks that the
// font sheets are loaded (the first and the last of 50000 to 50047), so that a
// missing fonts file fails start-up as it will with the real renderer.
#pragma once

#include <cstdint>

class TextRenderer
{
public:
    static TextRenderer* textRenderer;

    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool Initialize();

    int32_t initialized = 0;
    double textOriginX = 0.0, textOriginY = 0.0;
};

extern TextRenderer textRenderer;
