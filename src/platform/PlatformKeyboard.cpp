/*
 * Translates SDL key input through constant tables and bit tests, with no state kept between
 * calls, so the functions may be called in whatever order. The key code depends on the scan code
 * alone and the modifier bits on SDL's modifier mask alone, while the character needs key code,
 * scan code and modifiers together. The character lookup runs from the most specific rule to the
 * most general: fixed results by scan code first, then ASCII with a shift layer, then Mac Roman.
 * The first rule that applies decides.
 */
#include "PlatformKeyboard.h"

#include "PlatformText.h"

#include <SDL.h>

namespace platform {

namespace {

struct KeyCodeEntry
{
    SDL_Scancode scancode;
    // Not unique across the table: F13 and Print Screen both give 0x69, Help and Insert both give
    // 0x72, so a code cannot be turned back into one scan code.
    uint8_t macKeyCode;
};

// Physical keys: SDL scan code -> virtual key code of the old keyboards.
const KeyCodeEntry kKeyCodes[] = {
    {SDL_SCANCODE_A, 0x00}, {SDL_SCANCODE_S, 0x01}, {SDL_SCANCODE_D, 0x02}, {SDL_SCANCODE_F, 0x03},
    {SDL_SCANCODE_H, 0x04}, {SDL_SCANCODE_G, 0x05}, {SDL_SCANCODE_Z, 0x06}, {SDL_SCANCODE_X, 0x07},
    {SDL_SCANCODE_C, 0x08}, {SDL_SCANCODE_V, 0x09}, {SDL_SCANCODE_NONUSBACKSLASH, 0x0A}, {SDL_SCANCODE_B, 0x0B},
    {SDL_SCANCODE_Q, 0x0C}, {SDL_SCANCODE_W, 0x0D}, {SDL_SCANCODE_E, 0x0E}, {SDL_SCANCODE_R, 0x0F},
    {SDL_SCANCODE_Y, 0x10}, {SDL_SCANCODE_T, 0x11}, {SDL_SCANCODE_1, 0x12}, {SDL_SCANCODE_2, 0x13},
    {SDL_SCANCODE_3, 0x14}, {SDL_SCANCODE_4, 0x15}, {SDL_SCANCODE_6, 0x16}, {SDL_SCANCODE_5, 0x17},
    {SDL_SCANCODE_EQUALS, 0x18}, {SDL_SCANCODE_9, 0x19}, {SDL_SCANCODE_7, 0x1A}, {SDL_SCANCODE_MINUS, 0x1B},
    {SDL_SCANCODE_8, 0x1C}, {SDL_SCANCODE_0, 0x1D}, {SDL_SCANCODE_RIGHTBRACKET, 0x1E}, {SDL_SCANCODE_O, 0x1F},
    {SDL_SCANCODE_U, 0x20}, {SDL_SCANCODE_LEFTBRACKET, 0x21}, {SDL_SCANCODE_I, 0x22}, {SDL_SCANCODE_P, 0x23},
    {SDL_SCANCODE_RETURN, 0x24}, {SDL_SCANCODE_L, 0x25}, {SDL_SCANCODE_J, 0x26}, {SDL_SCANCODE_APOSTROPHE, 0x27},
    {SDL_SCANCODE_K, 0x28}, {SDL_SCANCODE_SEMICOLON, 0x29}, {SDL_SCANCODE_BACKSLASH, 0x2A}, {SDL_SCANCODE_COMMA, 0x2B},
    {SDL_SCANCODE_SLASH, 0x2C}, {SDL_SCANCODE_N, 0x2D}, {SDL_SCANCODE_M, 0x2E}, {SDL_SCANCODE_PERIOD, 0x2F},
    {SDL_SCANCODE_TAB, 0x30}, {SDL_SCANCODE_SPACE, 0x31}, {SDL_SCANCODE_GRAVE, 0x32}, {SDL_SCANCODE_BACKSPACE, 0x33},
    {SDL_SCANCODE_ESCAPE, 0x35}, {SDL_SCANCODE_RGUI, 0x36}, {SDL_SCANCODE_LGUI, 0x37}, {SDL_SCANCODE_LSHIFT, 0x38},
    {SDL_SCANCODE_CAPSLOCK, 0x39}, {SDL_SCANCODE_LALT, 0x3A}, {SDL_SCANCODE_LCTRL, 0x3B}, {SDL_SCANCODE_RSHIFT, 0x3C},
    {SDL_SCANCODE_RALT, 0x3D}, {SDL_SCANCODE_RCTRL, 0x3E}, {SDL_SCANCODE_F17, 0x40}, {SDL_SCANCODE_KP_PERIOD, 0x41},
    {SDL_SCANCODE_KP_MULTIPLY, 0x43}, {SDL_SCANCODE_KP_PLUS, 0x45}, {SDL_SCANCODE_NUMLOCKCLEAR, 0x47},
    {SDL_SCANCODE_VOLUMEUP, 0x48}, {SDL_SCANCODE_VOLUMEDOWN, 0x49}, {SDL_SCANCODE_MUTE, 0x4A},
    {SDL_SCANCODE_KP_DIVIDE, 0x4B}, {SDL_SCANCODE_KP_ENTER, 0x4C}, {SDL_SCANCODE_KP_MINUS, 0x4E},
    {SDL_SCANCODE_F18, 0x4F}, {SDL_SCANCODE_F19, 0x50}, {SDL_SCANCODE_KP_EQUALS, 0x51}, {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_1, 0x53}, {SDL_SCANCODE_KP_2, 0x54}, {SDL_SCANCODE_KP_3, 0x55}, {SDL_SCANCODE_KP_4, 0x56},
    {SDL_SCANCODE_KP_5, 0x57}, {SDL_SCANCODE_KP_6, 0x58}, {SDL_SCANCODE_KP_7, 0x59}, {SDL_SCANCODE_F20, 0x5A},
    {SDL_SCANCODE_KP_8, 0x5B}, {SDL_SCANCODE_KP_9, 0x5C}, {SDL_SCANCODE_F5, 0x60}, {SDL_SCANCODE_F6, 0x61},
    {SDL_SCANCODE_F7, 0x62}, {SDL_SCANCODE_F3, 0x63}, {SDL_SCANCODE_F8, 0x64}, {SDL_SCANCODE_F9, 0x65},
    {SDL_SCANCODE_F11, 0x67}, {SDL_SCANCODE_F13, 0x69}, {SDL_SCANCODE_PRINTSCREEN, 0x69}, {SDL_SCANCODE_F16, 0x6A},
    {SDL_SCANCODE_F14, 0x6B}, {SDL_SCANCODE_SCROLLLOCK, 0x6B}, {SDL_SCANCODE_F10, 0x6D}, {SDL_SCANCODE_F12, 0x6F},
    {SDL_SCANCODE_F15, 0x71}, {SDL_SCANCODE_PAUSE, 0x71}, {SDL_SCANCODE_HELP, 0x72}, {SDL_SCANCODE_INSERT, 0x72},
    {SDL_SCANCODE_HOME, 0x73}, {SDL_SCANCODE_PAGEUP, 0x74}, {SDL_SCANCODE_DELETE, 0x75}, {SDL_SCANCODE_F4, 0x76},
    {SDL_SCANCODE_END, 0x77}, {SDL_SCANCODE_F2, 0x78}, {SDL_SCANCODE_PAGEDOWN, 0x79}, {SDL_SCANCODE_F1, 0x7A},
    {SDL_SCANCODE_LEFT, 0x7B}, {SDL_SCANCODE_RIGHT, 0x7C}, {SDL_SCANCODE_DOWN, 0x7D}, {SDL_SCANCODE_UP, 0x7E},
};

struct CharacterEntry
{
    SDL_Scancode scancode;
    // Returned before the modifiers are looked at, so Shift+Tab still gives 9 and keypad 7 gives
    // '7' whatever the state of Num Lock.
    uint8_t character;
};

// Keys that type a control character (or a fixed sign) whatever the layout.
const CharacterEntry kNamedKeyCharacters[] = {
    {SDL_SCANCODE_RETURN, 13}, {SDL_SCANCODE_KP_ENTER, 3}, {SDL_SCANCODE_TAB, 9}, {SDL_SCANCODE_BACKSPACE, 8},
    {SDL_SCANCODE_ESCAPE, 27}, {SDL_SCANCODE_NUMLOCKCLEAR, 27}, {SDL_SCANCODE_DELETE, 127},
    {SDL_SCANCODE_HOME, 1}, {SDL_SCANCODE_END, 4}, {SDL_SCANCODE_PAGEUP, 11}, {SDL_SCANCODE_PAGEDOWN, 12},
    {SDL_SCANCODE_HELP, 5}, {SDL_SCANCODE_INSERT, 5}, {SDL_SCANCODE_LEFT, 28}, {SDL_SCANCODE_RIGHT, 29},
    {SDL_SCANCODE_UP, 30}, {SDL_SCANCODE_DOWN, 31}, {SDL_SCANCODE_SPACE, 32},
    {SDL_SCANCODE_KP_0, '0'}, {SDL_SCANCODE_KP_1, '1'}, {SDL_SCANCODE_KP_2, '2'}, {SDL_SCANCODE_KP_3, '3'},
    {SDL_SCANCODE_KP_4, '4'}, {SDL_SCANCODE_KP_5, '5'}, {SDL_SCANCODE_KP_6, '6'}, {SDL_SCANCODE_KP_7, '7'},
    {SDL_SCANCODE_KP_8, '8'}, {SDL_SCANCODE_KP_9, '9'}, {SDL_SCANCODE_KP_PERIOD, '.'},
    {SDL_SCANCODE_KP_DIVIDE, '/'}, {SDL_SCANCODE_KP_MULTIPLY, '*'}, {SDL_SCANCODE_KP_MINUS, '-'},
    {SDL_SCANCODE_KP_PLUS, '+'}, {SDL_SCANCODE_KP_EQUALS, '='},
};

// The shift layer of the signs on a US keyboard.
const char kUnshifted[] = "1234567890-=[]\\;',./`";
// Paired with kUnshifted by index, so both strings must keep the same length and order: '-' at
// index 10 there becomes '_' at index 10 here.
const char kShifted[] = "!@#$%^&*()_+{}|:\"<>?~";

bool IsFunctionKey(SDL_Scancode scancode)
{
    // SDL numbers F13 to F24 apart from F1 to F12, so a single range from F1 to F24 would also
    // take in keys such as the arrows.
    return (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) ||
           (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24);
}

} // namespace

uint32_t MacKeyCodeFromScancode(int32_t scancode)
{
    for (const KeyCodeEntry& entry : kKeyCodes)
        if (entry.scancode == scancode)
            return entry.macKeyCode;
    // Reached by unlisted keys such as F21 and by negative or out-of-range numbers alike, since
    // the scan code is only compared and never used as an index.
    return kNoMacKeyCode;
}

uint8_t MacCharacterFromKey(int32_t keycode, int32_t scancode, uint32_t sdlModifiers)
{
    const auto code = static_cast<SDL_Scancode>(scancode);
    // Must come before the SDLK_SCANCODE_MASK test below: SDL's key codes for the arrows and the
    // keypad carry that bit and would give 0 there.
    for (const CharacterEntry& entry : kNamedKeyCharacters)
        if (entry.scancode == code)
            return entry.character;
    // Ahead of the mask test for the same reason. A caller that must tell F1 from F2 needs the key
    // code, 0x7A against 0x78.
    if (IsFunctionKey(code))
        return 16;
    // The mask bit marks keys without a character of their own. Rejecting zero and negative key
    // codes also keeps the later cast to unsigned within positive values.
    if (IsModifierScancode(scancode) || (keycode & SDLK_SCANCODE_MASK) != 0 || keycode <= 0)
        return 0;

    const bool shift = (sdlModifiers & KMOD_SHIFT) != 0;
    const bool capsLock = (sdlModifiers & KMOD_CAPS) != 0;
    if (keycode < 0x80)
    {
        char sign = static_cast<char>(keycode);
        // Shift and Caps Lock do not cancel each other: 'a' with both held gives 97 - 97 + 65 =
        // 65, 'A'.
        if (sign >= 'a' && sign <= 'z')
            return static_cast<uint8_t>((shift || capsLock) ? sign - 'a' + 'A' : sign);
        // Caps Lock leaves signs alone. With Shift, '1' is found at index 0 and gives '!'; a sign
        // missing from the list falls through and is returned unshifted.
        if (shift)
        {
            for (int i = 0; kUnshifted[i] != '\0'; ++i)
                if (kUnshifted[i] == sign)
                    return static_cast<uint8_t>(kShifted[i]);
        }
        // Control codes and 127 that no named key claimed give 0.
        return (keycode >= 32 && keycode < 127) ? static_cast<uint8_t>(keycode) : 0;
    }
    // Shift and Caps Lock are not applied here: key code 0xE9 (e acute) converts the same way with
    // or without them.
    uint8_t character = 0;
    if (!UnicodeToMacRoman(static_cast<uint32_t>(keycode), character))
        return 0;
    return character;
}

uint32_t MacModifiersFromSdl(uint32_t sdlModifiers)
{
    // Bits add up independently: left Shift with right Control gives 0x0200 | 0x8000 = 0x8200. SDL
    // bits not tested here, such as Num Lock, are dropped.
    uint32_t bits = 0;
    if ((sdlModifiers & KMOD_GUI) != 0)
        bits |= kMacCmdKey;
    if ((sdlModifiers & KMOD_LSHIFT) != 0)
        bits |= kMacShiftKey;
    if ((sdlModifiers & KMOD_CAPS) != 0)
        bits |= kMacAlphaLock;
    if ((sdlModifiers & KMOD_LALT) != 0)
        bits |= kMacOptionKey;
    if ((sdlModifiers & KMOD_LCTRL) != 0)
        bits |= kMacControlKey;
    if ((sdlModifiers & KMOD_RSHIFT) != 0)
        bits |= kMacRightShiftKey;
    if ((sdlModifiers & KMOD_RALT) != 0)
        bits |= kMacRightOptionKey;
    if ((sdlModifiers & KMOD_RCTRL) != 0)
        bits |= kMacRightControlKey;
    return bits;
}

bool IsModifierScancode(int32_t scancode)
{
    // Relies on SDL numbering the left and right modifiers consecutively from left Control to
    // right GUI; Caps Lock lies outside that run and needs its own test.
    return (scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI) || scancode == SDL_SCANCODE_CAPSLOCK;
}

} // namespace platform
