#include "PlatformHeldKeys.h"

#include "PlatformKeyboard.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstring>
#include <iterator>

namespace platform {

namespace {

struct ModifierKeysym
{
    KeySym keysym;
    uint32_t modifier;
};

// Left keys give the plain bits, right keys the right-hand ones, either
// Super key Command, as for SDL's modifier state (MacModifiersFromSdl).
const ModifierKeysym kModifierKeysyms[] = {
    {XK_Alt_L, kMacOptionKey},         {XK_Alt_R, kMacRightOptionKey},     {XK_Super_L, kMacCmdKey},
    {XK_Super_R, kMacCmdKey},          {XK_Shift_L, kMacShiftKey},         {XK_Shift_R, kMacRightShiftKey},
    {XK_Control_L, kMacControlKey},    {XK_Control_R, kMacRightControlKey},
};

} // namespace

uint32_t ModifiersInKeymap(const uint8_t (&keymap)[32], const HeldModifierKey* keys, size_t count)
{
    uint32_t modifiers = 0;
    for (size_t i = 0; keys != nullptr && i < count; ++i)
    {
        const uint32_t code = keys[i].keycode;
        // Key code 0 is no key; the map holds codes 0 to 255.
        if (code == 0 || code >= 8 * sizeof keymap)
            continue;
        if ((keymap[code / 8] >> (code % 8)) & 1u)
            modifiers |= keys[i].modifier;
    }
    return modifiers;
}

uint32_t HeldKeyModifiers()
{
    // A game whose video runs on another driver (offscreen, dummy, Wayland)
    // shows nothing on an X server, so nobody holds keys there for it; and a
    // connection of its own is not free: when it is the server's only client
    // (as beside the offscreen driver), the server resets as it leaves, and
    // the next client to connect waits for the reset.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver != nullptr && std::strcmp(driver, "x11") != 0)
        return MacModifiersFromSdl(static_cast<uint32_t>(SDL_GetModState()));
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return MacModifiersFromSdl(static_cast<uint32_t>(SDL_GetModState()));
    char keymap[32] = {};
    XQueryKeymap(display, keymap);
    HeldModifierKey keys[std::size(kModifierKeysyms)];
    for (size_t i = 0; i < std::size(kModifierKeysyms); ++i)
        keys[i] = {XKeysymToKeycode(display, kModifierKeysyms[i].keysym), kModifierKeysyms[i].modifier};
    XCloseDisplay(display);
    uint8_t held[32];
    for (size_t i = 0; i < sizeof held; ++i)
        held[i] = static_cast<uint8_t>(keymap[i]);
    return ModifiersInKeymap(held, keys, std::size(keys));
}

} // namespace platform
