#include "PlatformMessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

MessageOverride messageOverride = nullptr;

MessageShown ToStandardError(const char* utf8Title, const char* utf8Text)
{
    std::fprintf(stderr, "%s: %s\n", utf8Title, utf8Text);
    std::fflush(stderr);
    return MessageShown::standardError;
}

} // namespace

MessageShown ShowModalMessage(const char* utf8Title, const char* utf8Text)
{
    const char* title = utf8Title != nullptr ? utf8Title : "";
    const char* text = utf8Text != nullptr ? utf8Text : "";
    if (messageOverride != nullptr)
    {
        messageOverride(title, text);
        return MessageShown::window;
    }
    const char* toStandardError = std::getenv("ORVEX_ERROR_TO_STDERR");
    if (toStandardError != nullptr && toStandardError[0] != '\0')
        return ToStandardError(title, text);
    // Without a video device of its own SDL would try any display it can reach;
    // with none initialised there is nobody to show the window to.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return ToStandardError(title, text);
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)
        return ToStandardError(title, text);

    SDL_MessageBoxButtonData button = {};
    button.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    button.buttonid = 1;
    button.text = "OK";
    SDL_MessageBoxData data = {};
    data.flags = SDL_MESSAGEBOX_ERROR;
    data.window = nullptr;
    data.title = title;
    data.message = text;
    data.numbuttons = 1;
    data.buttons = &button;
    int pressed = 0;
    if (SDL_ShowMessageBox(&data, &pressed) != 0)
        return ToStandardError(title, text);
    return MessageShown::window;
}

void SetMessageOverride(MessageOverride handler)
{
    messageOverride = handler;
}

} // namespace platform
