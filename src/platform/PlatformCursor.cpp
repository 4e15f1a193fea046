/*
 * Turns SDL's cursor on and off, leaving SDL alone until its video subsystem is up.
 */
#include "PlatformCursor.h"

#include <SDL.h>

namespace platform {

void HideCursor()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_ShowCursor(SDL_DISABLE);
}

void ShowCursor()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_ShowCursor(SDL_ENABLE);
}

uint32_t DoubleClickTicks()
{
    return 30;
}

} // namespace platform
